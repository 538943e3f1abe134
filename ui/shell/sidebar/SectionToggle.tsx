import type { ReactNode } from "react";
import { ChevronDown } from "lucide-react";

export interface SectionToggleProps {
  expanded: boolean;
  onToggle(): void;
  className?: string;
  children: ReactNode;
}

/** The heading button that shows or hides a sidebar section's list. */
export function SectionToggle({ expanded, onToggle, className, children }: SectionToggleProps) {
  return (
    <button
      type="button"
      className={className ? `section-toggle ${className}` : "section-toggle"}
      aria-expanded={expanded}
      onClick={onToggle}
    >
      <ChevronDown size={12} className="section-chevron" aria-hidden />
      {children}
    </button>
  );
}
