/** A chip's text: the whole label up to `longest` characters, else its start and "…". */
export function chipText(label: string, longest: number): string {
  return label.length <= longest ? label : `${label.slice(0, longest - 2)}…`;
}
