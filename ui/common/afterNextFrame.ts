/** Calls `then` in a task after the next frame is drawn; the answer cancels the call. */
export function afterNextFrame(then: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => (timer = setTimeout(then)));
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

/** A task after the next frame is drawn. */
export const nextFrameDrawn = () => new Promise<void>((drawn) => afterNextFrame(drawn));
