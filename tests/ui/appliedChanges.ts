// The shell's side of a save of changes, for tests: applies them to a held JSON value as the
// store does.
import type { StateChange, StatePath } from "../../ui/workspace/stateChanges";

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

function parentOf(
  root: { value: Json },
  path: StatePath,
): [Record<string | number, Json>, string | number] {
  let at: Json = root.value;
  for (const key of path.slice(0, -1)) at = (at as Record<string | number, Json>)[key];
  return [at as Record<string | number, Json>, path.at(-1)!];
}

/** The value after the changes, as JSON text would carry it. */
export function appliedChanges(value: Json, changes: StateChange[]): Json {
  const root = { value: structuredClone(value) };
  for (const change of JSON.parse(JSON.stringify(changes)) as StateChange[]) {
    const [kind, path] = change;
    if (kind === "set" && path.length === 0) {
      root.value = change[2] as Json;
      continue;
    }
    const [parent, key] = parentOf(root, path);
    const fits = (holds: boolean) => {
      if (!holds) throw new Error(`${kind} at ${JSON.stringify(path)} does not fit`);
    };
    if (kind === "set") parent[key] = change[2] as Json;
    else if (kind === "delete") delete parent[key];
    else if (kind === "same") fits(JSON.stringify(parent[key]) === JSON.stringify(change[2]));
    else if (kind === "text") {
      const text = parent[key] as string;
      fits(text.length === change[5]);
      parent[key] = text.slice(0, change[2]) + change[4] + text.slice(change[3]);
    } else {
      const old = parent[key] as Json[];
      fits(old.length === change[3]);
      parent[key] = change[2].map((item) =>
        typeof item === "number" ? old[item] : (item[0] as Json),
      );
    }
  }
  return root.value;
}
