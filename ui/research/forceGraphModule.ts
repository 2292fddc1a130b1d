// The graph component comes from a heavy library, loaded the first time a graph is drawn.
export type ForceGraph2D = (typeof import("react-force-graph-2d"))["default"];

let loading: Promise<ForceGraph2D> | undefined;
let loaded: ForceGraph2D | undefined;

/** The component, if it has loaded already. */
export const loadedForceGraph = (): ForceGraph2D | undefined => loaded;

/** Loads the component once; a failed load is tried again at the next call. */
export function loadForceGraph(): Promise<ForceGraph2D> {
  loading ??= import("react-force-graph-2d").then(
    (module) => (loaded = module.default),
    (error: unknown) => {
      loading = undefined;
      throw error;
    },
  );
  return loading;
}
