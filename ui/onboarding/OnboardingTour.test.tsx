import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../i18n";
import { OnboardingTour, type OnboardingTourProps } from "./OnboardingTour";

afterEach(() => {
  cleanup();
  LocaleStore.getState().setLocale("pt");
});

function renderTour(overrides: Partial<OnboardingTourProps> = {}) {
  const props: OnboardingTourProps = { soundEnabled: true, onToggleSound: vi.fn(), onFinish: vi.fn(), ...overrides };
  const view = render(<OnboardingTour {...props} />);
  return { props, ...view };
}

const counter = () => document.querySelector(".onboarding-eyebrow")!.textContent;
const next = () => fireEvent.click(screen.getByRole("button", { name: "Avançar →" }));

describe("OnboardingTour", () => {
  it("starts at the first step, where skipping finishes the tour", () => {
    const { props } = renderTour();
    expect(counter()).toBe("Passo 1 de 12");
    expect(screen.getByRole("heading").textContent).toBe("Escrever capítulos");
    expect(screen.queryByRole("button", { name: "← Voltar" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Pular tour" }));
    expect(props.onFinish).toHaveBeenCalledOnce();
  });

  it("gives its Next button the keyboard, which keeps it from step to step", () => {
    renderTour();
    const nextButton = screen.getByRole("button", { name: "Avançar →" });
    expect(document.activeElement).toBe(nextButton);
    next();
    expect(counter()).toBe("Passo 2 de 12");
    expect(document.activeElement).toBe(nextButton);
  });

  it("gives the keyboard to the view's main field when it ends over a page the start screen has left", () => {
    const main = document.body.appendChild(document.createElement("main"));
    main.tabIndex = -1;
    const { unmount } = renderTour();
    unmount();
    expect(document.activeElement).toBe(main);
    main.remove();
  });

  it("goes on and back, the current dot marked", () => {
    const { container } = renderTour();
    next();
    next();
    fireEvent.click(screen.getByRole("button", { name: "← Voltar" }));
    expect(counter()).toBe("Passo 2 de 12");
    const dots = [...container.querySelectorAll(".onboarding-dot")];
    expect(dots).toHaveLength(12);
    expect(dots.map((dot) => dot.classList.contains("active")).indexOf(true)).toBe(1);
    expect(screen.queryByRole("button", { name: "Pular tour" })).toBeNull();
  });

  it("ends only by its buttons: Escape and a click beside the card do nothing", () => {
    const { props, container } = renderTour();
    next();
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.click(container.querySelector(".onboarding-overlay")!);
    expect(props.onFinish).not.toHaveBeenCalled();
    expect(counter()).toBe("Passo 2 de 12");
  });

  it("shows the sound switch on the last step, where finishing ends the tour", () => {
    const { props } = renderTour({ soundEnabled: false });
    for (let step = 1; step < 12; step += 1) next();
    expect(counter()).toBe("Passo 12 de 12");
    const toggle = screen.getByRole("switch", { name: "Alternar sons" });
    expect(toggle.getAttribute("aria-checked")).toBe("false");
    fireEvent.click(screen.getByText("Sons desativados"));
    expect(props.onToggleSound).toHaveBeenCalledOnce();
    fireEvent.click(screen.getByRole("button", { name: "Concluir" }));
    expect(props.onFinish).toHaveBeenCalledOnce();
  });

  it("starts again at the first step each time it is shown", () => {
    const { unmount } = renderTour();
    next();
    unmount();
    renderTour();
    expect(counter()).toBe("Passo 1 de 12");
  });

  it("keeps its step when the language changes, with the counter still in Portuguese", () => {
    renderTour();
    next();
    act(() => LocaleStore.getState().setLocale("en"));
    expect(counter()).toBe("Passo 2 de 12");
    expect(screen.getByRole("heading").textContent).toBe("Link entries with [[");
    expect(screen.getByRole("button", { name: "Next →" })).toBeTruthy();
  });
});
