import type { ChainedCommands, Editor } from "@tiptap/core";
import { Share2, Sparkles } from "lucide-react";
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

/**
 * The formatting buttons and, in the chapter form, the two selection actions. Active states are read when the
 * editor component redraws, which it does after every change of the text and of the selection flag.
 */
export function EditorToolbar({ editor, selectionNotEmpty, onNewEntity, onShare }: EditorToolbarProps) {
  const t = watchDictionary();
  const run = (command: (chain: ChainedCommands) => ChainedCommands) => () => {
    if (editor.isEditable) command(editor.chain().focus()).run();
  };
  const formatting = [
    { label: "B", active: editor.isActive("bold"), action: run((chain) => chain.toggleBold()) },
    { label: "I", active: editor.isActive("italic"), action: run((chain) => chain.toggleItalic()) },
    {
      label: "H1",
      active: editor.isActive("heading", { level: 1 }),
      action: run((chain) => chain.toggleHeading({ level: 1 })),
    },
    {
      label: "H2",
      active: editor.isActive("heading", { level: 2 }),
      action: run((chain) => chain.toggleHeading({ level: 2 })),
    },
    {
      label: t.editor.bulletList,
      active: editor.isActive("bulletList"),
      action: run((chain) => chain.toggleBulletList()),
    },
    {
      label: t.editor.orderedList,
      active: editor.isActive("orderedList"),
      action: run((chain) => chain.toggleOrderedList()),
    },
    { label: t.editor.quote, active: editor.isActive("blockquote"), action: run((chain) => chain.toggleBlockquote()) },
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
}
