import { clsx, type ClassValue } from "clsx";

/** Joins class names, skipping empty parts. */
export function mergeClasses(...parts: ClassValue[]): string {
  return clsx(parts);
}
