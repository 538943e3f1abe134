import { askConfirm } from "../../frame/askConfirm";
import { Modal } from "../../frame/Modal";
import { readUniverse, universeStore, type Category } from "../../features/universe";
import { watchDictionary } from "../../i18n";
import { CategoryForm } from "./CategoryForm";

/** Create a category, or edit the given one. */
export type CategoryDialogMode = { mode: "create" } | { mode: "edit"; category: Category };

export interface CategoryDialogProps {
  dialog: CategoryDialogMode;
  onClose(): void;
}

/** The category form in a modal; closing the modal discards the form. */
export function CategoryDialog({ dialog, onClose }: CategoryDialogProps) {
  const t = watchDictionary();
  const store = universeStore.getState();

  if (dialog.mode === "create") {
    return (
      <Modal title={t.category.newCategory} onClose={onClose}>
        <CategoryForm
          onSubmit={(name, color, fieldTemplate) => {
            store.addCategory(name, color, undefined, fieldTemplate);
            onClose();
          }}
        />
      </Modal>
    );
  }

  const { category } = dialog;
  const deleteCategory = async () => {
    const entities = readUniverse(universeStore.getState().universe)?.entities ?? [];
    const count = entities.filter((entity) => entity.categoryId === category.id).length;
    const question =
      count > 0 ? t.dialogs.deleteCategoryWithEntities(category.name, count) : t.dialogs.deleteCategoryBody(category.name);
    if (!(await askConfirm(question, { title: t.dialogs.deleteCategoryTitle, kind: "warning" }))) return;
    universeStore.getState().deleteCategory(category.id);
    onClose();
  };

  return (
    <Modal title={t.category.editCategory} onClose={onClose}>
      <CategoryForm
        initialName={category.name}
        initialColor={category.color}
        initialFieldTemplate={category.fieldTemplate ?? []}
        onSubmit={(name, color, fieldTemplate) => {
          store.updateCategory(category.id, { name, color, fieldTemplate });
          onClose();
        }}
        onDelete={() => void deleteCategory()}
      />
    </Modal>
  );
}
