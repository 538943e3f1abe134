import { Eye, EyeOff, X } from "lucide-react";
import { useEffect, useRef } from "react";
import { WrappingTextField } from "../../frame/WrappingTextField";
import { watchDictionary } from "../../i18n";
import type { CustomField, Entity } from "../universe/model";
import { useUniverseStore } from "../universe/store";

export interface CustomFieldsSectionProps {
  entity: Entity;
}

/** The entity's custom fields, edited by position; private ones stay out of the exported glossary. */
export function CustomFieldsSection({ entity }: CustomFieldsSectionProps) {
  const t = watchDictionary();
  const updateEntity = useUniverseStore((state) => state.updateEntity);
  const fields = entity.customFields;
  const writeFields = (customFields: CustomField[]) => updateEntity(entity.id, { customFields });
  const patchField = (position: number, patch: Partial<CustomField>) =>
    writeFields(fields.map((field, index) => (index === position ? { ...field, ...patch } : field)));

  // A field added with "+" is named first: its label takes the keyboard, its text selected to be typed over.
  const lastLabel = useRef<HTMLInputElement>(null);
  const nameAdded = useRef(false);
  useEffect(() => {
    if (!nameAdded.current) return;
    nameAdded.current = false;
    lastLabel.current?.focus();
    lastLabel.current?.select();
  }, [fields.length]);
  const addField = () => {
    nameAdded.current = true;
    writeFields([...fields, { label: t.entity.fieldName, value: "" }]);
  };

  return (
    <section className="entity-sidebar-section">
      <div className="sidebar-section-header">
        <span className="entity-sidebar-label">{t.entity.customFields}</span>
        <button type="button" className="icon-button" onClick={addField}>
          +
        </button>
      </div>
      {fields.map((field, position) => {
        const isPrivate = field.private === true;
        const privacyText = isPrivate ? t.entity.privateField : t.entity.publicField;
        return (
          <div key={position} className="custom-field-row">
            <input
              ref={position === fields.length - 1 ? lastLabel : undefined}
              className="custom-field-label"
              value={field.label}
              onChange={(event) => patchField(position, { label: event.target.value })}
            />
            <WrappingTextField
              className="custom-field-value"
              value={field.value}
              onChange={(value) => patchField(position, { value })}
            />
            <button
              type="button"
              className={isPrivate ? "icon-button active" : "icon-button"}
              title={privacyText}
              aria-label={privacyText}
              aria-pressed={isPrivate}
              onClick={() => patchField(position, { private: !isPrivate })}
            >
              {isPrivate ? <EyeOff size={13} /> : <Eye size={13} />}
            </button>
            <button
              type="button"
              className="icon-button"
              aria-label={t.entity.removeField(field.label)}
              onClick={() => writeFields(fields.filter((_, index) => index !== position))}
            >
              <X size={13} />
            </button>
          </div>
        );
      })}
    </section>
  );
}
