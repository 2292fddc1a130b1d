// Links in the note: the link dialog, inserting and editing, and the popover's link actions.
import { useCallback, useRef, useState } from "react";
import { openAddress } from "../common/openAddress";
import { linkMarkup, rewriteLink, unwrapLink, visibleLinkText, wrapRangeInLink } from "./links";
import { runEditingCommand } from "./selection";
import { linkAddress } from "./text";
import type { EditorApi } from "./useNoteEditor";
import type { PopoverView } from "./usePopover";
import { useStableRecord } from "../common/useStableRecord";

export interface LinkDialogState {
  url: string;
  text: string;
}

export interface LinksView {
  /** The open link dialog's fields, or null while it is closed. */
  linkDialog: LinkDialogState | null;
  setLinkUrlField(url: string): void;
  setLinkTextField(text: string): void;
  openLinkDialog(linkToEdit?: HTMLAnchorElement | null): void;
  insertLink(): void;
  cancelLinkDialog(): void;
  openLink(): void;
  editLink(): void;
  removeLink(): void;
}

export function useLinks(editor: EditorApi, popover: PopoverView): LinksView {
  const {
    saveNoteBody,
    saveSelection,
    restoreSelection,
    currentSelection,
    savedRange,
    clearSavedSelection,
    placeCaretAfter,
  } = editor;
  const { popoverAnchor, closePopover } = popover;
  const [linkDialog, setLinkDialog] = useState<LinkDialogState | null>(null);
  const editedLink = useRef<HTMLAnchorElement | null>(null);

  const closeDialog = useCallback(() => {
    setLinkDialog(null);
    editedLink.current = null;
    clearSavedSelection();
  }, [clearSavedSelection]);

  const openLinkDialog = useCallback(
    (linkToEdit?: HTMLAnchorElement | null) => {
      if (linkToEdit) {
        editedLink.current = linkToEdit;
        setLinkDialog({
          url: linkToEdit.getAttribute("href") ?? "",
          text: visibleLinkText(linkToEdit),
        });
        return;
      }
      editedLink.current = null;
      saveSelection();
      const range = savedRange();
      if (!range || range.collapsed) return;
      setLinkDialog({ url: "", text: range.toString().trim() });
    },
    [saveSelection, savedRange],
  );

  const insertLink = useCallback(() => {
    if (!linkDialog) return;
    const address = linkAddress(linkDialog.url);
    const link = editedLink.current;
    if (address === "") return closeDialog();
    if (link) {
      rewriteLink(link, address, linkDialog.text);
      saveNoteBody();
      return closeDialog();
    }
    if (!restoreSelection()) return;
    const current = currentSelection();
    if (!current || current.range.collapsed) return;
    try {
      const created = wrapRangeInLink(current.range, address, linkDialog.text);
      placeCaretAfter(created, current.selection);
    } catch {
      const text = linkDialog.text.trim() || current.text.trim() || address;
      runEditingCommand("insertHTML", linkMarkup(address, text));
    }
    saveNoteBody();
    closeDialog();
  }, [linkDialog, closeDialog, saveNoteBody, restoreSelection, currentSelection, placeCaretAfter]);

  const anchorLink = useCallback(() => {
    const anchor = popoverAnchor.current;
    return anchor instanceof HTMLAnchorElement ? anchor : null;
  }, [popoverAnchor]);

  const openLink = useCallback(() => {
    openAddress(anchorLink()?.getAttribute("href") ?? null);
    closePopover();
  }, [anchorLink, closePopover]);

  const editLink = useCallback(() => {
    const link = anchorLink();
    if (!link) return;
    openLinkDialog(link);
    closePopover();
  }, [anchorLink, openLinkDialog, closePopover]);

  const removeLink = useCallback(() => {
    const link = anchorLink();
    if (!link) return;
    unwrapLink(link);
    closePopover();
    saveNoteBody();
  }, [anchorLink, closePopover, saveNoteBody]);

  const setLinkUrlField = useCallback(
    (url: string) => setLinkDialog((open) => (open ? { ...open, url } : open)),
    [],
  );
  const setLinkTextField = useCallback(
    (text: string) => setLinkDialog((open) => (open ? { ...open, text } : open)),
    [],
  );

  return useStableRecord({
    linkDialog,
    setLinkUrlField,
    setLinkTextField,
    openLinkDialog,
    insertLink,
    cancelLinkDialog: closeDialog,
    openLink,
    editLink,
    removeLink,
  });
}
