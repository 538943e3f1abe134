import { Extension, type Editor } from "@tiptap/core";

export interface CreateEntityShortcutOptions {
  /** What Ctrl/Cmd+Shift+E does; the keys are consumed even when it does nothing. */
  run(editor: Editor): void;
}

/** Ctrl/Cmd+Shift+E, whichever case the E arrives in. */
export const CreateEntityShortcut = Extension.create<CreateEntityShortcutOptions>({
  name: "createEntityShortcut",

  addOptions() {
    return { run: () => undefined };
  },

  addKeyboardShortcuts() {
    const run = () => {
      this.options.run(this.editor);
      return true;
    };
    return { "Mod-Shift-e": run, "Mod-Shift-E": run };
  },
});
