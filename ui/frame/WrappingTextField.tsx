import { useCallback, useLayoutEffect, useRef, type Ref, type TextareaHTMLAttributes } from "react";
import { SHOWN_NAME_MAX, shownName } from "./shownName";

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
 * that a long one is seen whole however narrow its column (up to `SHOWN_NAME_MAX`). Enter adds no line.
 */
export function WrappingTextField({ value, onChange, onKeyDown, ref, ...rest }: WrappingTextFieldProps) {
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
  }, [value]);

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
      ref={setField}
      rows={1}
      // A text too long to lay out shows cut, and cannot be typed over: an edit of the cut text would store
      // it in place of the whole one.
      value={shownName(value)}
      readOnly={rest.readOnly === true || value.length > SHOWN_NAME_MAX}
      onChange={(event) => onChange(oneLine(event.target.value))}
      onKeyDown={(event) => {
        if (event.key === "Enter") event.preventDefault();
        onKeyDown?.(event);
      }}
    />
  );
}
