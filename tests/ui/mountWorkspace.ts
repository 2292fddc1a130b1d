import { act, renderHook } from "@testing-library/react";
import { useWorkspace } from "../../ui/workspace/useWorkspace";

/** Lets pending promises run; only setTimeout is faked in these tests. */
export function settle() {
  return act(() => new Promise<void>((resolve) => setImmediate(resolve)));
}

/** Mounts the hook the way the page does, in strict mode, and waits for the load. */
export async function mountWorkspace() {
  const hook = renderHook(() => useWorkspace(), { reactStrictMode: true });
  await settle();
  return hook;
}
