import { X } from "lucide-react";
import { shownName } from "../../frame/shownName";
import { watchDictionary } from "../../i18n";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import type { Entity, Relation } from "../universe/model";
import { useUniverseStore } from "../universe/store";
import { NewRelationRow } from "./NewRelationRow";

export interface RelationsSectionProps {
  entity: Entity;
  /** The universe's entities but this one, in stored order. */
  otherEntities: readonly Entity[];
  /** Every entity of the universe, to name relation targets. */
  entities: readonly Entity[];
}

/** The relations this entity declares; edits and removals touch this entity's records only. */
export function RelationsSection({ entity, otherEntities, entities }: RelationsSectionProps) {
  const t = watchDictionary();
  const updateEntity = useUniverseStore((state) => state.updateEntity);
  const relations = entity.relations;
  const writeRelations = (next: Relation[]) => updateEntity(entity.id, { relations: next });

  return (
    <section className="entity-sidebar-section">
      <span className="entity-sidebar-label">{t.entity.relations}</span>
      {relations.map((relation, position) => {
        const target = entities.find((candidate) => candidate.id === relation.targetEntityId);
        const targetName = target === undefined ? t.common.removedEntity : shownName(target.name);
        const openTarget = () => NavigationRequestStore.getState().requestEntity(relation.targetEntityId);
        return (
          <div key={relation.id} className="relation-row">
            <input
              className="relation-label-input"
              value={relation.label}
              placeholder={t.entity.relationLabel}
              onChange={(event) =>
                writeRelations(
                  relations.map((other, index) => (index === position ? { ...other, label: event.target.value } : other)),
                )
              }
            />
            {target === undefined ? (
              <span className="relation-target-name">{targetName}</span>
            ) : (
              <span
                className="relation-target-name"
                title={targetName}
                onClick={openTarget}
                {...keyboardActivationAttributes(openTarget)}
              >
                {targetName}
              </span>
            )}
            <button
              type="button"
              className="icon-button"
              aria-label={t.entity.removeRelation(targetName)}
              onClick={() => writeRelations(relations.filter((_, index) => index !== position))}
            >
              <X size={13} />
            </button>
          </div>
        );
      })}
      {otherEntities.length > 0 && <NewRelationRow entity={entity} otherEntities={otherEntities} />}
      {otherEntities.length === 0 && relations.length === 0 && <p className="placeholder-note">{t.entity.noOtherEntities}</p>}
    </section>
  );
}
