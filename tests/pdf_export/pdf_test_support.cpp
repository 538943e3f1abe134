/*
 * Supplies the PDF tests with a standard book spec, a build that is validated on the way, and
 * readers that turn a PDF into text or a list of operations. External programs are looked up with
 * tool_available, given the bytes through a TemporaryPdf and started with run. page_operations
 * needs no program: it parses the page in memory with qpdf and an OperationCollector.
 */
#include "pdf_test_support.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QUtil.hh>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "needs_under_ci.hpp"

namespace fabulanos::testing {

namespace {

// The answer is cached for the whole run, so the shell is started once per tool. The name is
// pasted into a shell command and must be a plain program name.
bool tool_available(const std::string& tool) {
  static std::map<std::string, bool> available;
  const auto known = available.find(tool);
  if (known != available.end()) {
    return known->second;
  }
  const bool found = std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
  available.emplace(tool, found);
  return found;
}

class TemporaryPdf {
 public:
  explicit TemporaryPdf(const PdfBytes& bytes) {
    // mkstemp replaces the X's in place, so this has to be a writable array. It also creates the
    // file, which is why the descriptor is closed and the path reopened for writing.
    char name[] = "/tmp/fabulanos-pdf-XXXXXX";
    const int descriptor = mkstemp(name);
    if (descriptor < 0) {
      throw std::runtime_error("cannot create a temporary file");
    }
    close(descriptor);
    path_ = name;
    // The stream is a temporary, closed and flushed at the end of the statement, so another
    // program can read the full file as soon as the constructor returns.
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ~TemporaryPdf() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct CommandResult {
  // The wait status from pclose, not the exit code: 0 means success, but an exit code of 3 appears
  // as 768. It stays -1 if the command could not be started.
  int status;
  std::string output;
};

CommandResult run(const std::string& command) {
  CommandResult result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  char buffer[4096];
  std::size_t count = 0;
  // Reads to the end before pclose, so the command can't block on a full pipe. Error output is
  // merged in, which lets failed checks show it.
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, count);
  }
  result.status = pclose(pipe);
  return result;
}

class OperationCollector : public QPDFObjectHandle::ParserCallbacks {
 public:
  explicit OperationCollector(const QPDFObjectHandle& fonts) : fonts_(fonts) {}

  // Operands precede their operator in a content stream, so they are held until one arrives and
  // then joined into a line. Font keys become base font names: "/F2 18.7 Tf" reads "/Times-Bold
  // 18.7 Tf". An array with a single string is shown as UTF-8 text; other operands keep qpdf's own
  // notation.
  void handleObject(QPDFObjectHandle object) override {
    if (!object.isOperator()) {
      operands_.push_back(object);
      return;
    }
    std::string operation;
    for (auto& operand : operands_) {
      if (operand.isName() && fonts_.hasKey(operand.getName())) {
        operation += fonts_.getKey(operand.getName()).getKey("/BaseFont").getName();
      } else if (operand.isArray() && operand.getArrayNItems() == 1 && operand.getArrayItem(0).isString()) {
        operation += "[(" + QUtil::win_ansi_to_utf8(operand.getArrayItem(0).getStringValue()) + ")]";
      } else {
        operation += operand.unparse();
      }
      operation += ' ';
    }
    operation += object.getOperatorValue();
    operations.push_back(operation);
    operands_.clear();
  }
  void handleEOF() override {}

  std::vector<std::string> operations;

 private:
  QPDFObjectHandle fonts_;
  std::vector<QPDFObjectHandle> operands_;
};

}  // namespace

PdfSpec trade_book_spec() {
  PdfSpec spec;
  spec.title = "Livro";
  // The page is 432 by 648 points. The last two values, inner 20 and outer 16, differ on purpose
  // for the tests: text starts at x = 56.69 on page 1 and 45.35 on page 2.
  spec.page = {152.4f, 228.6f, 20, 20, 20, 16};
  spec.family = FontFamily::serif;
  spec.size_pt = 11;
  spec.line_height = 1.5f;
  return spec;
}

Block block_of(BlockStyle style, std::string text) {
  Block block;
  block.style = style;
  block.spans.push_back({std::move(text)});
  return block;
}

// A failed build is recorded without stopping the test and yields empty bytes, so callers still
// run on.
PdfBytes build_checked(const PdfSpec& spec, std::size_t deflating_threads) {
  auto result = build(spec, deflating_threads);
  if (const auto* error = std::get_if<PdfBuildError>(&result)) {
    ADD_FAILURE() << "build failed: " << error->message;
    return {};
  }
  PdfBytes bytes = std::get<PdfBytes>(std::move(result));
  // A missing qpdf fails the test only under CI; elsewhere the validation is skipped.
  EXPECT_TRUE(tool_available("qpdf") || !under_ci()) << "qpdf is missing, and the test script provides it under CI";
  if (tool_available("qpdf")) {
    const TemporaryPdf file(bytes);
    const auto check = run("qpdf --check " + file.path());
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos) << check.output;
  }
  return bytes;
}

std::optional<std::string> pdf_text(const PdfBytes& pdf) {
  if (!tool_available("pdftotext")) {
    return std::nullopt;
  }
  const TemporaryPdf file(pdf);
  // The final dash sends the text to standard output, where run collects it.
  const auto text = run("pdftotext -enc UTF-8 " + file.path() + " -");
  EXPECT_EQ(text.status, 0) << text.output;
  return text.output;
}

// The index counts from zero, and one past the last page throws. Only strings are returned, so
// nothing refers to the local document afterwards.
std::vector<std::string> page_operations(const PdfBytes& pdf, int page_index) {
  QPDF document;
  document.processMemoryFile("book.pdf", reinterpret_cast<const char*>(pdf.data()), pdf.size());
  auto pages = QPDFPageDocumentHelper(document).getAllPages();
  auto page = pages.at(static_cast<std::size_t>(page_index));
  OperationCollector collector(page.getObjectHandle().getKey("/Resources").getKey("/Font"));
  page.parseContents(&collector);
  return collector.operations;
}

// Expects one operation per line and leaves font keys and string bytes undecoded, unlike
// page_operations. A final newline adds no empty entry: "BT\nET\n" gives two.
std::vector<std::string> operations_of(const std::string& content) {
  std::vector<std::string> operations;
  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    operations.push_back(line);
  }
  return operations;
}

}  // namespace fabulanos::testing
