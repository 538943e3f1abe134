import type { LucideIcon } from "lucide-react";

export interface SidebarNavLinkProps {
  /** Whether the view the link opens is the one shown. */
  active: boolean;
  icon: LucideIcon;
  label: string;
  onClick(): void;
}

/** A sidebar link to one of the shell's views, marked while that view is shown. */
export function SidebarNavLink({ active, icon: Icon, label, onClick }: SidebarNavLinkProps) {
  return (
    <button type="button" className={active ? "sidebar-nav-link active" : "sidebar-nav-link"} onClick={onClick}>
      <Icon size={15} aria-hidden />
      {label}
    </button>
  );
}
