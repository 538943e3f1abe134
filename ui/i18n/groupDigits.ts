/**
 * A formatter that writes a number with the digit grouping of one language tag
 * ("en-US" 12,345; "pt-BR" 12.345), whatever the system's own settings are.
 */
export function groupDigits(intlLocale: string): (value: number) => string {
  const format = new Intl.NumberFormat(intlLocale);
  return (value) => format.format(value);
}
