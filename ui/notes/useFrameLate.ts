import { useEffect, useState } from "react";
import { afterNextFrame } from "../common/afterNextFrame";

/**
 * `value` as it was a frame ago: a change is taken in a task after the next frame is drawn, so
 * that what draws from it is laid out in the frame after the one of the change itself.
 */
export function useFrameLate<T>(value: T): T {
  const [late, setLate] = useState(value);
  useEffect(() => {
    if (!Object.is(late, value)) return afterNextFrame(() => setLate(value));
  }, [late, value]);
  return late;
}
