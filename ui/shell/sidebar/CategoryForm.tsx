import { useState, type FormEvent } from "react";
import { watchDictionary } from "../../i18n";
import { CATEGORY_COLORS } from "./categoryColors";

export interface CategoryFormProps {
  initialName?: string;
  initialColor?: string;
  initialFieldTemplate?: readonly string[];
  onSubmit(name: string, color: string, fieldTemplate: string[]): void;
  /** Shows the delete button. */
  onDelete?(): void;
}

/** A category's name, colour and the default fields its new entries start with. */
export function CategoryForm({
  initialName = "",
  initialColor = CATEGORY_COLORS[0],
  initialFieldTemplate = [],
  onSubmit,
  onDelete,
}: CategoryFormProps) {
  const t = watchDictionary();
  const [name, setName] = useState(initialName);
  const [color, setColor] = useState(initialColor);
  // Each row keeps its own key, so removing a row keeps the others' fields as they are.
  const [fields, setFields] = useState(() => initialFieldTemplate.map((label, index) => ({ key: index, label })));
  const [nextKey, setNextKey] = useState(initialFieldTemplate.length);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (trimmed === "") return;
    const labels = fields.map((field) => field.label.trim()).filter((label) => label !== "");
    onSubmit(trimmed, color, labels);
  };

  const addField = () => {
    setFields([...fields, { key: nextKey, label: "" }]);
    setNextKey(nextKey + 1);
  };
  const editField = (key: number, label: string) =>
    setFields(fields.map((field) => (field.key === key ? { key, label } : field)));
  const removeField = (key: number) => setFields(fields.filter((field) => field.key !== key));

  return (
    <form className="entity-form" onSubmit={submit}>
      <label className="form-field">
        <span className="form-label">{t.category.name}</span>
        <input value={name} autoFocus onChange={(event) => setName(event.target.value)} />
      </label>
      <div className="form-field">
        {/* The colour row's label is the same in both languages. */}
        <span className="form-label">Cor</span>
        <div className="color-swatch-row">
          {CATEGORY_COLORS.map((swatch) => (
            <button
              key={swatch}
              type="button"
              className={swatch === color ? "color-swatch selected" : "color-swatch"}
              style={{ background: swatch }}
              aria-label={`Selecionar cor ${swatch}`}
              aria-pressed={swatch === color}
              onClick={() => setColor(swatch)}
            />
          ))}
        </div>
      </div>
      <div className="form-field">
        <div className="form-field-heading">
          <span className="form-label">{t.category.fieldTemplate}</span>
          <button type="button" className="icon-button" onClick={addField}>
            +
          </button>
        </div>
        {fields.map((field) => (
          <div key={field.key} className="custom-field-row">
            <input
              className="custom-field-label"
              value={field.label}
              placeholder={t.category.fieldPlaceholder}
              onChange={(event) => editField(field.key, event.target.value)}
            />
            <button type="button" className="icon-button" onClick={() => removeField(field.key)}>
              ×
            </button>
          </div>
        ))}
      </div>
      <div className="form-actions">
        {onDelete && (
          <button type="button" className="form-button-danger" onClick={onDelete}>
            {t.category.deleteCategory}
          </button>
        )}
        <button type="submit" className="form-button-primary">
          {t.common.save}
        </button>
      </div>
    </form>
  );
}
