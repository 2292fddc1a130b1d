// Keyed children drawn by React in key order and put in the shown order with the fewest moves.
import { act } from "react";
import { createRoot } from "react-dom/client";
import { describe, expect, test } from "vitest";
import { putInOrder } from "../../../ui/notes/shownOrder";
import { ShownInOrder, type ShownItem } from "../../../ui/notes/ShownInOrder";

/** A parent of one `div` per letter, and a record of the children each move inserted. */
function parentOf(letters: string) {
  const parent = document.createElement("div");
  for (const letter of letters)
    parent.append(Object.assign(document.createElement("div"), { id: letter }));
  document.body.replaceChildren(parent);
  const moved: string[] = [];
  const insertBefore = parent.insertBefore.bind(parent);
  parent.insertBefore = <T extends Node>(node: T, before: Node | null) => {
    moved.push((node as unknown as Element).id);
    return insertBefore(node, before);
  };
  const children = (wanted: string) =>
    [...wanted].map((letter) => parent.querySelector(`#${letter}`)!);
  return {
    parent,
    moved,
    children,
    order: () => [...parent.children].map((child) => child.id).join(""),
  };
}

describe("putting children in order", () => {
  test.each([
    ["one to the top", "abcdef", "eabcdf", ["e"]],
    ["one to the end", "abcdef", "bcdefa", ["a"]],
    ["two swapped", "abcdef", "abdcef", ["d"]],
    ["reversed", "abcd", "dcba", ["b", "c", "d"]],
    ["in order", "abcd", "abcd", []],
    ["one out, one back", "abcdef", "bcdaef", ["a"]],
  ])("%s moves only the children out of order", (_, from, to, moves) => {
    const { parent, moved, children, order } = parentOf(from);
    putInOrder(parent, children(to), new Set());
    expect(order()).toBe(to);
    expect(moved).toEqual(moves);
  });

  test("children added in this task move, not those there before them", () => {
    // React puts a new entry by its key; its place in the shown order can tie with an old one's.
    const { parent, moved, children, order } = parentOf("cab");
    putInOrder(parent, children("cba"), new Set(children("a")));
    expect(order()).toBe("cba");
    expect(moved).toEqual(["a"]);
  });

  test("the child holding the focus stays, and the others move round it", () => {
    const { parent, moved, children, order } = parentOf("abcdef");
    const button = parent.querySelector("#e")!.appendChild(document.createElement("button"));
    button.focus();
    putInOrder(parent, children("eabcdf"), new Set());
    expect(order()).toBe("eabcdf");
    expect(moved).toEqual(["d", "c", "b", "a"]);
    expect(document.activeElement).toBe(button);
  });
});

function List({ keys }: { keys: string[] }) {
  const items = keys.map((key): ShownItem => ({ key, draw: (ref) => <p ref={ref}>{key}</p> }));
  return (
    <div>
      <ShownInOrder items={items} />
    </div>
  );
}

test("React's children follow the shown order through moves, additions and removals", async () => {
  const host = document.createElement("div");
  document.body.replaceChildren(host);
  const root = createRoot(host);
  const shown = () => [...host.querySelectorAll("p")].map((p) => p.textContent);
  // The entries drawn before that a drawing takes out of the document (a move takes one out and
  // puts it back); new ones are put in place as React adds them.
  let out: (string | null)[] = [];
  let before = new Set<Node>();
  const takenOut = new MutationObserver((records) =>
    records.forEach((record) =>
      record.removedNodes.forEach((node) => before.has(node) && out.push(node.textContent)),
    ),
  );
  takenOut.observe(host, { childList: true, subtree: true });
  const removed = async (keys: string[]) => {
    out = [];
    before = new Set(host.querySelectorAll("p"));
    await act(async () => root.render(<List keys={keys} />));
    return out;
  };
  await removed(["n3", "n2", "n1", "n0"]);
  const entryOfN1 = host.querySelectorAll("p")[2];
  for (const [keys, leaving] of [
    // To the top past two entries: only the entry that moves leaves the document.
    [["n1", "n3", "n2", "n0"], ["n1"]],
    [["n9", "n1", "n3", "n0"], ["n2"]],
    [["n0", "n9", "n1", "gap-2", "n3"], ["n0"]],
  ]) {
    expect(await removed(keys)).toEqual(leaving);
    expect(shown()).toEqual(keys);
  }
  expect(host.querySelectorAll("p")[2]).toBe(entryOfN1);
  // React puts the new n2 before n3, its neighbour by key: n2 moves into place, not n3.
  expect((await removed(["n9", "n3", "n2"])).sort()).toEqual(["gap-2", "n0", "n1"]);
  expect(shown()).toEqual(["n9", "n3", "n2"]);
  takenOut.disconnect();
  await act(async () => root.unmount());
});
