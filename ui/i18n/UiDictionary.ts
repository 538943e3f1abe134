import type { ptBR } from "./ptBR";

/**
 * All texts of the interface in one language. The Portuguese dictionary defines the tree;
 * the English one is checked against it, so a key missing, added or of another kind in
 * either is a type error.
 */
export type UiDictionary = typeof ptBR;

export type OnboardingStepId =
  | "chapters"
  | "mentions"
  | "relations"
  | "backlinks"
  | "tags"
  | "search"
  | "history"
  | "epub"
  | "book"
  | "overview"
  | "share"
  | "sound";

/** One step of the onboarding tour, also one section of the help page. */
export interface OnboardingStep {
  id: OnboardingStepId;
  title: string;
  body: string;
}
