// The notes subsystem as the root composes it: the list, the editor, images, links and the
// note header's export menu state.
import { useCallback, useEffect, useRef, useState, type MutableRefObject } from "react";
import type { WorkspaceView } from "../workspace/useWorkspace";
import { useDismiss } from "./useDismiss";
import { useImages, type ImagesView } from "./useImages";
import { useLinks, type LinksView } from "./useLinks";
import { useNoteEditor, type NoteEditorView } from "./useNoteEditor";
import { useNotesList, type NotesListView } from "./useNotesList";
import { usePaste, type PasteHandlers } from "./usePaste";
import type { PopoverView } from "./usePopover";
import { useStableRecord } from "../common/useStableRecord";

export interface ExportMenuView {
  exportMenuOpen: boolean;
  /** The button and its menu; a press inside keeps the menu open. */
  exportMenuWrapper: MutableRefObject<HTMLDivElement | null>;
  toggleExportMenu(): void;
  closeExportMenu(): void;
}

/**
 * Holds nothing a keystroke changes (the notes, their order and the shown note come from the
 * workspace view), so what draws only from it is not drawn again on a keystroke.
 */
export interface NotesView extends NotesListView, NoteEditorView, PasteHandlers {
  editorFontSize: number | undefined;
  images: ImagesView;
  links: LinksView;
  popover: PopoverView;
  exportMenu: ExportMenuView;
}

function useExportMenu(): ExportMenuView {
  const [exportMenuOpen, setExportMenuOpen] = useState(false);
  const exportMenuWrapper = useRef<HTMLDivElement | null>(null);
  const toggleExportMenu = useCallback(() => setExportMenuOpen((open) => !open), []);
  const closeExportMenu = useCallback(() => setExportMenuOpen(false), []);
  useDismiss(exportMenuOpen, {
    isInside: (target) => Boolean(exportMenuWrapper.current?.contains(target)),
    onDismiss: closeExportMenu,
  });
  return useStableRecord({ exportMenuOpen, exportMenuWrapper, toggleExportMenu, closeExportMenu });
}

export function useNotes(workspaceView: WorkspaceView, popover: PopoverView): NotesView {
  const list = useNotesList(workspaceView);
  const engine = useNoteEditor(workspaceView);
  const images = useImages(engine.editor);
  const paste = usePaste(engine.editor, images.insertImage);
  const links = useLinks(engine.editor, popover);
  const exportMenu = useExportMenu();

  // A change of the active note closes what belongs to the note that was shown.
  const activeNoteId = workspaceView.workspace?.activeNoteId;
  const { closePopover } = popover;
  const { deselectImage } = images;
  const { closeExportMenu } = exportMenu;
  useEffect(() => {
    closePopover();
    deselectImage();
    closeExportMenu();
  }, [activeNoteId, closePopover, deselectImage, closeExportMenu]);

  const editorFontSize = workspaceView.workspace?.editorFontSize;
  return useStableRecord({
    ...list,
    ...engine,
    editorFontSize,
    ...paste,
    images,
    links,
    popover,
    exportMenu,
  });
}
