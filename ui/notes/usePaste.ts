// Paste into the editor: the first image on the clipboard, else its plain text cleaned up; never
// the clipboard's own markup. A middle click pastes the primary selection the same way.
import {
  useCallback,
  useMemo,
  useRef,
  type ClipboardEvent as ReactClipboardEvent,
  type MouseEvent as ReactMouseEvent,
} from "react";
import { runEditingCommand } from "./selection";
import { dedentPastedText, pastedTextHtml } from "./text";
import type { EditorApi } from "./useNoteEditor";

const isImageType = (type: string) => type.startsWith("image/");

function readAsImageDataUrl(file: Blob, onImage: (dataUrl: string) => void): void {
  const reader = new FileReader();
  reader.onload = () => {
    const result = reader.result;
    if (typeof result === "string" && result.startsWith("data:image/")) onImage(result);
  };
  // A file that cannot be read is dropped.
  reader.readAsDataURL(file);
}

/** The clipboard as the asynchronous clipboard interface reads it: its first image, else its text. */
async function readClipboardDirectly(): Promise<Blob | string> {
  const items = await navigator.clipboard.read();
  for (const item of items) {
    const type = item.types.find(isImageType);
    if (type) return item.getType(type);
  }
  const withText = items.find((item) => item.types.includes("text/plain"));
  return withText ? (await withText.getType("text/plain")).text() : "";
}

export interface PasteHandlers {
  onEditorPaste(event: ReactClipboardEvent<HTMLDivElement>): void;
  onEditorMouseDown(event: ReactMouseEvent<HTMLDivElement>): void;
}

export function usePaste(editor: EditorApi, insertImage: (dataUrl: string) => void): PasteHandlers {
  const { saveNoteBody } = editor;
  // Set from a middle press until just after its release.
  const middlePress = useRef(false);

  const pasteText = useCallback(
    (pasted: string) => {
      const text = dedentPastedText(pasted);
      if (text === "") return;
      runEditingCommand("insertHTML", pastedTextHtml(text));
      saveNoteBody();
    },
    [saveNoteBody],
  );

  /** Inserts the first image the data holds, else its text; true when it held either. */
  const pasteFrom = useCallback(
    (data: DataTransfer | null): boolean => {
      const imageItem = Array.from(data?.items ?? []).find((item) => isImageType(item.type));
      const imageFile = imageItem?.getAsFile();
      if (imageFile) {
        readAsImageDataUrl(imageFile, insertImage);
        return true;
      }
      // Owners that offer only the X text targets leave `types` empty, yet the text is there.
      const text = data?.getData("text/plain") ?? "";
      pasteText(text);
      return text !== "";
    },
    [insertImage, pasteText],
  );

  // The web view pastes the primary selection on a middle press or on its release, depending on
  // its version, in the same turn as that event.
  const onEditorMouseDown = useCallback((event: ReactMouseEvent<HTMLDivElement>) => {
    if (event.button !== 1) return;
    middlePress.current = true;
    const forget = () => setTimeout(() => (middlePress.current = false));
    window.addEventListener("mouseup", forget, { once: true });
  }, []);

  const onEditorPaste = useCallback(
    (event: ReactClipboardEvent<HTMLDivElement>) => {
      if (middlePress.current) {
        middlePress.current = false;
        // This web view hands a middle click's paste event the clipboard, not the primary
        // selection it then inserts: what it is about to insert is taken instead, as text.
        const editorElement = event.currentTarget;
        const takeInsertion = (input: InputEvent) => {
          if (input.inputType !== "insertFromPaste") return;
          input.preventDefault();
          pasteFrom(input.dataTransfer);
        };
        editorElement.addEventListener("beforeinput", takeInsertion, { once: true });
        setTimeout(() => editorElement.removeEventListener("beforeinput", takeInsertion));
        return;
      }
      event.preventDefault();
      // This web view hands the paste event nothing at all when the clipboard holds an image,
      // while its asynchronous clipboard interface, allowed during the paste, reads it.
      if (pasteFrom(event.clipboardData) || typeof navigator.clipboard?.read !== "function") return;
      void readClipboardDirectly().then(
        (content) =>
          typeof content === "string"
            ? pasteText(content)
            : readAsImageDataUrl(content, insertImage),
        () => undefined,
      );
    },
    [insertImage, pasteFrom, pasteText],
  );

  return useMemo(() => ({ onEditorPaste, onEditorMouseDown }), [onEditorPaste, onEditorMouseDown]);
}
