import { useRef, type MutableRefObject } from "react";

/**
 * A ref that holds the value of the latest render, for callbacks and listeners that must read it
 * without being made again when it changes.
 */
export function useLatest<T>(value: T): MutableRefObject<T> {
  const latest = useRef(value);
  latest.current = value;
  return latest;
}
