import type { Editor } from "@tiptap/core";
import { closeHistory } from "@tiptap/pm/history";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { Selection } from "@tiptap/pm/state";
import { EditorContent, useEditor } from "@tiptap/react";
import { StarterKit } from "@tiptap/starter-kit";
import { useCallback, useEffect, useImperativeHandle, useLayoutEffect, useRef, useState, type Ref } from "react";
import { MAIN_FIELD } from "../../frame/mainField";
import { entityNameResolver } from "../rich-text/entityNameResolver";
import type { RichTextDocument, RichTextNode } from "../rich-text/RichTextDocument";
import type { TextMatch } from "../../frame/TextMatch";
import { universeStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { CreateEntityShortcut } from "./CreateEntityShortcut";
import { createEntityFromSelection, type CreateEntityFromText } from "./createEntityFromSelection";
import { documentJson, rememberStoredBlocks } from "./documentJson";
import { EditorToolbar } from "./EditorToolbar";
import { EntityMentionNode } from "./EntityMentionNode";
import { FoundMatchMark } from "./FoundMatchMark";
import { highlightFirstMention } from "./highlightFirstMention";
import { mentionSuggestion } from "./mentionSuggestion";
import { ReadyLinkFinder } from "./ReadyLinkFinder";
import { shareSelection } from "./shareSelection";
import { layOutInSteps, StepwiseLayout } from "./StepwiseLayout";
import { takeKeyboardOnOpen } from "./takeKeyboardOnOpen";
import { toEditorDocument } from "./toEditorDocument";
import { UndoableEntityCreation } from "./UndoableEntityCreation";
import { isUndoableReplacement } from "./undoableReplacement";

export interface ChapterEditorProps {
  /** The text to show. It is applied when it is a document the editor did not hand out itself. */
  content: RichTextDocument;
  /** Called with the whole document after every change made in the editor; never for `content` applied. */
  onChange(content: RichTextDocument): void;
  /** Turns on the share button (chapter form). */
  onShareQuote?: (text: string) => void;
  /** Turns on the new-entry button and Ctrl/Cmd+Shift+E (chapter form). */
  onCreateEntityFromSelection?: CreateEntityFromText;
  /** An entity whose first mention is brought into view and highlighted (chapter form). */
  highlightEntityId?: string | null;
  /** Each new value scrolls the text back to its top (chapter form). */
  scrollResetKey?: number;
  /**
   * A stretch of the text, as search reads it, marked with the caret at its start and brought to the middle of
   * the view when the editor opens.
   */
  revealMatch?: TextMatch | null;
  /**
   * The text takes the keyboard when the editor opens: with the caret at `revealMatch`, else right after the first
   * mention of `highlightEntityId`, else at its start.
   */
  focusOnOpen?: boolean;
  ref?: Ref<ChapterEditorHandle>;
}

/** What the editor's owner may ask of it from outside the text. */
export interface ChapterEditorHandle {
  /** Gives the text the keyboard with the caret at its very start, brought into view. */
  focusStart(): void;
}

/** What the editor knows about the documents passing between it and its owner. */
interface ContentSync {
  /** The document last applied from outside or last handed to `onChange`. */
  remembered: RichTextDocument;
  /** Every document handed to `onChange`: any of them coming back is an echo, however late. */
  emitted: WeakSet<RichTextDocument>;
  /** False while the shown text is a read-only likeness of a stored text the editor cannot represent. */
  representable: boolean;
  /** The JSON of the editor's blocks, reused while a block stays the same: the stored block, once known. */
  blocks: WeakMap<ProseMirrorNode, RichTextNode>;
}

const EMPTY_EDITOR_CONTENT = { type: "doc", content: [{ type: "paragraph" }] };
// The framework compares the options it is given at each redraw with the editor's and, when one differs, sets
// them all again, which updates the whole view: a fresh object here would do that after every key.
const EDITOR_PROPS = { attributes: MAIN_FIELD };

// A text from outside is shown as it is: the framework makes links of the web addresses the user types, and
// would otherwise look for them all through it (and link one that ends its first paragraph).
const AS_STORED = "preventAutolink";

// Not an edit of the user's: nothing to report and nothing to undo. A long text is laid out in steps, and the view
// is asked to scroll to the selection, which it does only while it has the focus, rather than to hold its place
// around the change, which would read the layout of the whole new text at once.
function replaceQuietly(editor: Editor, doc: ProseMirrorNode) {
  if (doc.eq(editor.state.doc)) return;
  editor
    .chain()
    .setMeta("addToHistory", false)
    .setMeta(AS_STORED, true)
    .setContent(doc, { emitUpdate: false })
    .command(({ tr }) => Boolean(layOutInSteps(tr)))
    .scrollIntoView()
    .run();
}

const nothingFocused = () => document.activeElement === null || document.activeElement === document.body;

function currentNameResolver() {
  return entityNameResolver(readUniverse(universeStore.getState().universe) ?? { entities: [] });
}

/**
 * The rich-text editor of chapter texts and entity descriptions: the framework's standard kit plus entity
 * mentions typed after "[[". Each instance lives as long as the component; its document follows `content`
 * only when the owner hands it a document from elsewhere (a restored version, a reopened file).
 */
export default function ChapterEditor(props: ChapterEditorProps) {
  const { content, highlightEntityId, scrollResetKey, onCreateEntityFromSelection, onShareQuote, ref } = props;
  const [opening] = useState(() => ({
    revealMatch: props.revealMatch ?? null,
    mentionOf: props.highlightEntityId ?? null,
    focus: props.focusOnOpen === true,
  }));
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });
  const [selectionNotEmpty, setSelectionNotEmpty] = useState(false);

  const [setup] = useState(() => {
    const extensions = [
      // First, where the kit would put its own links.
      ReadyLinkFinder,
      StarterKit.configure({ link: false }),
      EntityMentionNode.configure({ mentionSuggestion: mentionSuggestion() }),
      CreateEntityShortcut.configure({
        run: (editor) => createEntityFromSelection(editor, latest.current.onCreateEntityFromSelection),
      }),
      UndoableEntityCreation,
      FoundMatchMark,
      StepwiseLayout,
    ];
    // Whether the text can be represented is known once it is read, into the editor's own schema (below).
    const sync: ContentSync = { remembered: content, emitted: new WeakSet(), representable: true, blocks: new WeakMap() };
    return { extensions, sync, initialContent: content };
  });
  const { sync } = setup;

  const editor = useEditor(
    {
      extensions: setup.extensions,
      // The text arrives once the node views are in place (below): a long chapter is then built once.
      content: EMPTY_EDITOR_CONTENT,
      // The same value at every redraw once the text is read, so that the framework does not set its options again.
      editable: sync.representable,
      editorProps: EDITOR_PROPS,
      immediatelyRender: true,
      onUpdate: ({ editor: updated, transaction }) => {
        setSelectionNotEmpty(!updated.state.selection.empty);
        // A change that only the framework's own normalising added (the empty paragraph it puts after a
        // final heading or list when the text is clicked or focused) is not the user's edit: reporting it
        // would mark a document unsaved by merely looking at it. The user's next edit carries it along.
        if (!sync.representable || !transaction.docChanged) return;
        const document = documentJson(updated.state.doc, sync.blocks);
        sync.remembered = document;
        sync.emitted.add(document);
        latest.current.onChange(document);
      },
      onSelectionUpdate: ({ editor: updated }) => setSelectionNotEmpty(!updated.state.selection.empty),
    },
    [],
  );

  // The content element installs the node views as it mounts, which redraws the whole document; both the
  // text's arrival and, when the element goes, its departure happen around that with an empty document.
  const shownDoc = useRef<ProseMirrorNode | null>(null);
  // An editor made by a render that the framework destroyed before it committed (its one-tick clean-up
  // of editors that never mount can run first on a busy machine) is replaced by a new one right after;
  // until then nothing may touch it, and what it showed is not the text.
  useLayoutEffect(() => {
    if (editor.isDestroyed) return;
    if (shownDoc.current === null) {
      // The stored text is read once, straight into the schema of the editor that shows it.
      const initial = toEditorDocument(editor.schema, setup.initialContent, currentNameResolver());
      shownDoc.current = initial.doc;
      if (!initial.representable) {
        sync.representable = false;
        editor.setEditable(false, false);
      }
      replaceQuietly(editor, initial.doc);
      // Else the first key typed would hand out new copies of all the blocks, and every reader that remembers
      // what it read per block (the word count, the store's reader) would read them all again.
      if (initial.representable) rememberStoredBlocks(editor.state.doc, initial.doc, setup.initialContent, sync.blocks);
    } else {
      replaceQuietly(editor, shownDoc.current);
    }
    return () => {
      if (editor.isDestroyed) return;
      shownDoc.current = editor.state.doc;
      replaceQuietly(editor, editor.schema.topNodeType.createAndFill()!);
    };
  }, [editor, setup, sync]);

  useEffect(() => {
    if (editor.isDestroyed || content === sync.remembered || sync.emitted.has(content)) return;
    sync.remembered = content;
    const next = toEditorDocument(editor.schema, content, currentNameResolver());
    sync.representable = next.representable;
    editor.setEditable(next.representable, false);
    if (next.doc.eq(editor.state.doc)) return;
    // Not an edit of the user's: nothing to report, and nothing to undo unless it replaced the user's text.
    const restored = isUndoableReplacement(content);
    const replacement = restored
      ? editor.chain().command(({ tr }) => Boolean(closeHistory(tr)))
      : editor.chain().setMeta("addToHistory", false);
    replacement.setMeta(AS_STORED, true).setContent(next.doc, { emitUpdate: false }).run();
    if (next.representable) rememberStoredBlocks(editor.state.doc, next.doc, content, sync.blocks);
    // A version restored from the history panel, which has closed: the text it brought takes the keyboard,
    // unless the writer has put it somewhere meanwhile.
    if (restored && nothingFocused()) editor.view.focus();
  }, [editor, content, sync]);

  useEffect(() => {
    if (!highlightEntityId) return;
    return highlightFirstMention(editor, highlightEntityId);
  }, [editor, highlightEntityId]);

  // The scroller is the content element itself: the editor's view may not be mounted yet here. It starts at its
  // top, where the opening leaves it: setting its scroll then would lay out the whole text at once.
  const scroller = useRef<HTMLDivElement | null>(null);
  const opened = useRef(false);
  useEffect(() => {
    const firstRun = !opened.current;
    opened.current = true;
    if (firstRun || scrollResetKey === undefined || highlightEntityId || opening.revealMatch !== null) return;
    if (scroller.current !== null) scroller.current.scrollTop = 0;
  }, [scrollResetKey, highlightEntityId, opening]);

  useEffect(() => {
    if (editor.isDestroyed || (!opening.focus && opening.revealMatch === null)) return;
    const place = { match: opening.revealMatch, mentionOf: opening.mentionOf };
    return takeKeyboardOnOpen(editor, () => scroller.current, place, currentNameResolver());
  }, [editor, opening]);

  useImperativeHandle(
    ref,
    () => ({
      focusStart() {
        if (editor.isDestroyed) return;
        const { view } = editor;
        // The view's own focus, at once: a key typed right after must land in the text.
        view.focus();
        view.dispatch(view.state.tr.setSelection(Selection.atStart(view.state.doc)).scrollIntoView());
      },
    }),
    [editor],
  );

  // The same functions at every redraw, so that the toolbar is not drawn again for each key.
  const newEntity = useCallback(() => createEntityFromSelection(editor, latest.current.onCreateEntityFromSelection), [editor]);
  const share = useCallback(() => shareSelection(editor, latest.current.onShareQuote), [editor]);

  return (
    <div className="chapter-editor">
      <EditorToolbar
        editor={editor}
        selectionNotEmpty={selectionNotEmpty}
        onNewEntity={onCreateEntityFromSelection && newEntity}
        onShare={onShareQuote && share}
      />
      <EditorContent editor={editor} innerRef={scroller} className="chapter-editor-content" />
    </div>
  );
}
