// The plugin bindings that are separate modules, each loaded the first time a caller needs it.
import { loadOnDemand } from "./core";

export const loadDialogBindings = () => loadOnDemand(() => import("./dialog"));
export const loadFileBindings = () => loadOnDemand(() => import("./fs"));
export const loadHttpBindings = () => loadOnDemand(() => import("./http"));
