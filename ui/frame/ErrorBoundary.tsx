import { Component, type ErrorInfo, type ReactNode } from "react";
import { ErrorScreen } from "./ErrorScreen";
import { writeErrorScreenAutosave } from "./errorScreenAutosave";

interface ErrorBoundaryProps {
  children: ReactNode;
}

interface ErrorBoundaryState {
  caught?: { error: unknown };
}

/** Replaces the whole interface with the error screen when drawing anything below fails. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  state: ErrorBoundaryState = {};
  private autosave: Promise<void> = Promise.resolve();

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { caught: { error } };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error("Erro não tratado na interface:", error, info.componentStack);
    // The open universe survives the reload through the autosave copy.
    this.autosave = writeErrorScreenAutosave();
  }

  render(): ReactNode {
    const { caught } = this.state;
    if (!caught) return this.props.children;
    return <ErrorScreen error={caught.error} autosave={() => this.autosave} />;
  }
}
