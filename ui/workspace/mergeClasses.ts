import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

/** Joins class names, skipping empty parts; a later utility replaces an earlier one it conflicts with. */
export function mergeClasses(...parts: ClassValue[]): string {
  return twMerge(clsx(parts));
}
