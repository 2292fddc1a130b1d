import { Fragment, useCallback, useLayoutEffect, useRef, type ReactElement } from "react";
import { putInOrder } from "./shownOrder";

export type ItemRef = (element: Element | null) => void;

/** One child of the list: its key, and its element given the ref its root takes. */
export interface ShownItem {
  key: string;
  draw(ref: ItemRef): ReactElement;
}

const byKey = (a: ShownItem, b: ShownItem) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0);

/**
 * The children of one element, drawn by React in an order of their own (by key, which no change
 * of the shown order alters) and put in the shown order before the frame. React's reorder of keyed
 * children moves every child that a moved one passes: a note going to the top of the notes list
 * moved each entry above it, where only that note's entry moves now. This layout effect runs
 * before those of the component holding the element, which find the children in the shown order.
 */
export function ShownInOrder({ items }: { items: readonly ShownItem[] }) {
  const elements = useRef(new Map<string, Element>());
  const refs = useRef(new Map<string, ItemRef>());
  const added = useRef(new Set<Element>());
  const refOf = useCallback((key: string) => {
    let ref = refs.current.get(key);
    if (ref === undefined) {
      ref = (element) => {
        if (element !== null) {
          elements.current.set(key, element);
          added.current.add(element);
        } else {
          elements.current.delete(key);
          refs.current.delete(key);
        }
      };
      refs.current.set(key, ref);
    }
    return ref;
  }, []);

  // The parent's own ref is set only after this runs, at the first drawing.
  useLayoutEffect(() => {
    const wanted = items.flatMap(({ key }) => elements.current.get(key) ?? []);
    const parent = wanted[0]?.parentElement;
    if (parent) putInOrder(parent, wanted, added.current);
    added.current.clear();
  }, [items]);

  return (
    <>
      {[...items].sort(byKey).map((item) => (
        <Fragment key={item.key}>{item.draw(refOf(item.key))}</Fragment>
      ))}
    </>
  );
}
