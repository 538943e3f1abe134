import type { Universe } from "../model";
import { defaultPublishSettings } from "../defaultPublishSettings";
import type { PublishSettings } from "../PublishSettings";
import { readPublishSettings } from "./readPublishSettings";

/** The universe's export settings: its stored `publish` read over the defaults, or the defaults. */
export function getPublishSettings(universe: Pick<Universe, "publish">): PublishSettings {
  return universe.publish === undefined ? defaultPublishSettings() : readPublishSettings(universe.publish);
}
