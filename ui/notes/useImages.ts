// The selected image box and its toolbar: paste, selection, moves and delete.
import { useCallback, useRef, useState, type MutableRefObject } from "react";
import {
  findImageBox,
  insertImageBox,
  markSelectedImage,
  moveImageBox,
  type ImageMove,
} from "./images";
import { imageToolbarPlace, type Place } from "./placement";
import { useDismiss } from "./useDismiss";
import type { EditorApi } from "./useNoteEditor";
import { useStableRecord } from "../common/useStableRecord";

export interface SelectedImage extends Place {
  id: string;
}

export interface ImagesView {
  selectedImage: SelectedImage | null;
  imageToolbar: MutableRefObject<HTMLDivElement | null>;
  insertImage(dataUrl: string): void;
  selectImage(box: HTMLElement | null): void;
  deselectImage(): void;
  moveImage(direction: ImageMove): void;
  deleteImage(): void;
}

export function useImages(editor: EditorApi): ImagesView {
  const { editorRef, saveNoteBody, currentSelection } = editor;
  const [selectedImage, setSelectedImage] = useState<SelectedImage | null>(null);
  const imageToolbar = useRef<HTMLDivElement | null>(null);
  const selectedId = selectedImage?.id ?? null;

  const selectImage = useCallback(
    (box: HTMLElement | null) => {
      const id = box?.dataset.imageId;
      if (!box || !id) return;
      markSelectedImage(editorRef.current, id);
      setSelectedImage({
        id,
        ...imageToolbarPlace(box.getBoundingClientRect(), window.innerWidth),
      });
    },
    [editorRef],
  );

  const deselectImage = useCallback(() => {
    markSelectedImage(editorRef.current, null);
    setSelectedImage(null);
  }, [editorRef]);

  const insertImage = useCallback(
    (dataUrl: string) => {
      const element = editorRef.current;
      if (!element || !dataUrl) return;
      element.focus();
      const current = currentSelection();
      const selection = current?.selection ?? window.getSelection();
      const box = insertImageBox(element, dataUrl, current?.range ?? null, selection);
      selectImage(box);
      saveNoteBody();
    },
    [editorRef, currentSelection, selectImage, saveNoteBody],
  );

  const moveImage = useCallback(
    (direction: ImageMove) => {
      if (selectedId === null) return;
      const box = findImageBox(editorRef.current, selectedId);
      if (!box || !moveImageBox(box, direction)) return;
      selectImage(box);
      saveNoteBody();
    },
    [editorRef, selectedId, selectImage, saveNoteBody],
  );

  const deleteImage = useCallback(() => {
    if (selectedId === null) return;
    const box = findImageBox(editorRef.current, selectedId);
    if (!box) return;
    box.remove();
    deselectImage();
    saveNoteBody();
  }, [editorRef, selectedId, deselectImage, saveNoteBody]);

  useDismiss(selectedImage !== null, {
    isInside: (target) =>
      Boolean(
        imageToolbar.current?.contains(target) ||
          (selectedId !== null && findImageBox(editorRef.current, selectedId)?.contains(target)),
      ),
    onDismiss: deselectImage,
  });

  return useStableRecord({
    selectedImage,
    imageToolbar,
    insertImage,
    selectImage,
    deselectImage,
    moveImage,
    deleteImage,
  });
}
