import type { ChainedCommands, Editor } from "@tiptap/core";
import { useEditorState } from "@tiptap/react";
import { Share2, Sparkles } from "lucide-react";
import { memo } from "react";
import { watchDictionary } from "../../i18n";
import { ToolbarButton } from "./ToolbarButton";

export interface EditorToolbarProps {
  editor: Editor;
  /** Whether the selection holds anything, a selected chip included. */
  selectionNotEmpty: boolean;
  /** Turns on the new-entry button (chapter form only). */
  onNewEntity?: () => void;
  /** Turns on the share button (chapter form only). */
  onShare?: () => void;
}

// What the formatting buttons show as active where the selection stands.
const activeFormats = ({ editor }: { editor: Editor }) => ({
  bold: editor.isActive("bold"),
  italic: editor.isActive("italic"),
  heading1: editor.isActive("heading", { level: 1 }),
  heading2: editor.isActive("heading", { level: 2 }),
  bulletList: editor.isActive("bulletList"),
  orderedList: editor.isActive("orderedList"),
  blockquote: editor.isActive("blockquote"),
});

/**
 * The formatting buttons and, in the chapter form, the two selection actions. Active states are read after each
 * change of the editor's state, and the bar redraws only when one of them changes: a typed key most often leaves
 * them all as they were.
 */
export const EditorToolbar = memo(function EditorToolbar({
  editor,
  selectionNotEmpty,
  onNewEntity,
  onShare,
}: EditorToolbarProps) {
  const t = watchDictionary();
  const active = useEditorState({ editor, selector: activeFormats });
  const run = (command: (chain: ChainedCommands) => ChainedCommands) => () => {
    if (editor.isEditable) command(editor.chain().focus()).run();
  };
  const formatting = [
    { label: "B", active: active.bold, action: run((chain) => chain.toggleBold()) },
    { label: "I", active: active.italic, action: run((chain) => chain.toggleItalic()) },
    {
      label: "H1",
      active: active.heading1,
      action: run((chain) => chain.toggleHeading({ level: 1 })),
    },
    {
      label: "H2",
      active: active.heading2,
      action: run((chain) => chain.toggleHeading({ level: 2 })),
    },
    {
      label: t.editor.bulletList,
      active: active.bulletList,
      action: run((chain) => chain.toggleBulletList()),
    },
    {
      label: t.editor.orderedList,
      active: active.orderedList,
      action: run((chain) => chain.toggleOrderedList()),
    },
    { label: t.editor.quote, active: active.blockquote, action: run((chain) => chain.toggleBlockquote()) },
  ];

  return (
    <div className="editor-toolbar">
      {formatting.map(({ label, active, action }) => (
        <ToolbarButton key={label} label={label} active={active} onClick={action} />
      ))}
      {onNewEntity && (
        <ToolbarButton
          label={
            <>
              <Sparkles size={12} /> {t.editor.newEntity}
            </>
          }
          active={false}
          disabled={!selectionNotEmpty}
          title={selectionNotEmpty ? t.editor.newEntityHint : t.editor.newEntityDisabledHint}
          onClick={onNewEntity}
        />
      )}
      {onShare && (
        <ToolbarButton
          label={
            <>
              <Share2 size={12} /> {t.editor.share}
            </>
          }
          active={false}
          disabled={!selectionNotEmpty}
          title={selectionNotEmpty ? t.editor.shareHint : t.editor.shareDisabledHint}
          className="editor-toolbar-share"
          onClick={onShare}
        />
      )}
    </div>
  );
});
