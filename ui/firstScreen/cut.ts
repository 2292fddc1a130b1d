// The first screen of the live interface as HTML: what #root shows within the window, as it would
// be drawn unscrolled, so that the next start can draw it before the interface has run.

// A text node keeps no more than this: more than a window of text at any size the editor has.
const longestText = 20_000;
// Menus above the columns have at least this stacking level.
const lowestMenuLevel = 50;

interface View {
  width: number;
  height: number;
}

// Dialogs, menus and popovers: over the columns, not part of them.
function isFloating(element: Element): boolean {
  const style = getComputedStyle(element);
  if (style.position === "fixed") return true;
  return style.position === "absolute" && Number(style.zIndex) >= lowestMenuLevel;
}

// What the user entered lives in properties; the copy carries it in its markup.
function carryFormState(live: Element, copy: Element): void {
  if (live instanceof HTMLInputElement) {
    copy.setAttribute("value", live.value);
    if (live.checked) copy.setAttribute("checked", "");
  } else if (live instanceof HTMLTextAreaElement) {
    copy.textContent = live.value;
  }
}

// Copies the children of `live` that start within the view into `copy`. `scrolled` is how far
// the ancestors of `live` are scrolled, taken back so that scrolled content is cut as drawn from
// its top. In editable text, the children follow one another down the page, so the first that
// starts below the view ends the copy.
function copyChildren(live: Element, copy: Element, view: View, scrolled: number): void {
  const inFlow = live.closest('[contenteditable="true"]') !== null;
  const childScroll = scrolled + live.scrollTop;
  for (let child = live.firstChild; child; child = child.nextSibling) {
    if (child instanceof Text) {
      copy.append(child.data.slice(0, longestText));
      continue;
    }
    if (!(child instanceof Element)) continue;
    const box = child.getBoundingClientRect();
    const top = box.top + childScroll;
    if (top >= view.height || box.left >= view.width) {
      if (inFlow) break;
      continue;
    }
    if (!inFlow && isFloating(child)) continue;
    const childCopy = child.cloneNode(false) as Element;
    carryFormState(child, childCopy);
    if (!(child instanceof HTMLTextAreaElement)) copyChildren(child, childCopy, view, childScroll);
    copy.append(childCopy);
  }
}

/** The HTML of what `root` shows within the window, cut to the first screen. */
export function firstScreenHtml(
  root: Element,
  view: View = { width: window.innerWidth, height: window.innerHeight },
): string {
  const copy = root.cloneNode(false) as Element;
  copyChildren(root, copy, view, 0);
  return copy.innerHTML;
}
