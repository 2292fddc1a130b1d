import { useCallback, useRef } from "react";

export interface LookupHandlers<T> {
  answered(value: T): void;
  failed(error: unknown): void;
  /** After either, like `finally`. */
  settled(): void;
}

/**
 * Runs lookups where only the latest counts: once a newer one has started, an older one's answer
 * or failure is dropped.
 */
export function useLatestLookup<T>(): (lookup: Promise<T>, handlers: LookupHandlers<T>) => void {
  const started = useRef(0);
  return useCallback((lookup, handlers) => {
    const n = (started.current += 1);
    const isLatest = () => started.current === n;
    lookup
      .then(
        (value) => {
          if (isLatest()) handlers.answered(value);
        },
        (error: unknown) => {
          if (isLatest()) handlers.failed(error);
        },
      )
      .finally(() => {
        if (isLatest()) handlers.settled();
      });
  }, []);
}
