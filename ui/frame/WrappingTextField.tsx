import { useCallback, useLayoutEffect, useRef, type Ref, type TextareaHTMLAttributes } from "react";
import { editedShownName, type ShownName } from "./editedShownName";
import { shownName } from "./shownName";

type TextareaProps = TextareaHTMLAttributes<HTMLTextAreaElement>;

export interface WrappingTextFieldProps extends Omit<TextareaProps, "value" | "onChange" | "rows"> {
  value: string;
  onChange(value: string): void;
  ref?: Ref<HTMLTextAreaElement>;
}

// A line break has no place in a one-line text: pasted ones become single spaces.
const oneLine = (text: string) => text.replace(/[ \t]*[\r\n]+[ \t]*/g, " ");

/** Makes the field as tall as its wrapped lines. */
function fitHeight(field: HTMLTextAreaElement) {
  field.style.height = "auto";
  const borders = field.offsetHeight - field.clientHeight;
  field.style.height = `${field.scrollHeight + borders}px`;
}

/**
 * A one-line text, such as a name or a title, in a field whose text wraps onto as many lines as it needs, so
 * that a long one is seen whole however narrow its column. Enter adds no line. A text of megabytes, which no
 * column holds, shows cut with "…", and an edit keeps the part not shown (see `editedShownName`).
 */
export function WrappingTextField({ value, onChange, onKeyDown, ref, className, ...rest }: WrappingTextFieldProps) {
  // What the writer typed stays in the field while the value is the one it gave, so that the caret stays put.
  const typed = useRef<ShownName | null>(null);
  const shown = typed.current?.value === value ? typed.current.shown : shownName(value);
  const field = useRef<HTMLTextAreaElement | null>(null);
  const setField = useCallback(
    (element: HTMLTextAreaElement | null) => {
      field.current = element;
      if (typeof ref === "function") ref(element);
      else if (ref) ref.current = element;
    },
    [ref],
  );

  useLayoutEffect(() => {
    if (field.current !== null) fitHeight(field.current);
  }, [shown]);

  // A narrower or wider column wraps the text anew.
  useLayoutEffect(() => {
    const element = field.current;
    if (element === null || typeof ResizeObserver === "undefined") return;
    let width = element.clientWidth;
    const observer = new ResizeObserver(() => {
      if (element.clientWidth === width) return;
      width = element.clientWidth;
      fitHeight(element);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  return (
    <textarea
      {...rest}
      className={className === undefined ? "wrapping-text-field" : `wrapping-text-field ${className}`}
      ref={setField}
      rows={1}
      value={shown}
      onChange={(event) => {
        typed.current = editedShownName({ value, shown }, oneLine(event.target.value));
        onChange(typed.current.value);
      }}
      onKeyDown={(event) => {
        if (event.key === "Enter") event.preventDefault();
        onKeyDown?.(event);
      }}
    />
  );
}
