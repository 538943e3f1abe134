import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { readPendingDocument } from "./features/document-file";
import { ErrorBoundary } from "./frame/ErrorBoundary";
import { AppShell } from "./shell/AppShell";
import "./styles/index.css";

// The document named at launch crosses from the host while the shell first renders.
const pendingDocument = readPendingDocument();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <ErrorBoundary>
      <AppShell pendingDocument={pendingDocument} />
    </ErrorBoundary>
  </StrictMode>,
);
