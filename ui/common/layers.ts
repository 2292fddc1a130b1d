// Window-level floating layers. Of two at one level the later in the page lies on top, so the root
// renders them in this order: graph preview popup (130), popover (120), note menu (125),
// image toolbar (126), label dialog (100), link dialog (100), delete dialog (130).

/** Full-window backdrop of the label and link dialogs. */
export const dialogBackdropClasses =
  "fixed inset-0 z-[100] flex items-center justify-center bg-black/35 p-4";

/** Full-window backdrop of the graph preview popup and the delete dialog. */
export const topDialogBackdropClasses =
  "fixed inset-0 z-[130] flex items-center justify-center bg-black/35 p-4";
