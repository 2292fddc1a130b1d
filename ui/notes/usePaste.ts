// Paste into the editor: the first image on the clipboard, else its plain text cleaned up; never
// the clipboard's own markup.
import { useCallback, type ClipboardEvent as ReactClipboardEvent } from "react";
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

export function usePaste(
  editor: EditorApi,
  insertImage: (dataUrl: string) => void,
): (event: ReactClipboardEvent<HTMLDivElement>) => void {
  const { saveNoteBody } = editor;

  const pasteText = useCallback(
    (pasted: string) => {
      const text = dedentPastedText(pasted);
      if (text === "") return;
      runEditingCommand("insertHTML", pastedTextHtml(text));
      saveNoteBody();
    },
    [saveNoteBody],
  );

  return useCallback(
    (event: ReactClipboardEvent<HTMLDivElement>) => {
      event.preventDefault();
      const data = event.clipboardData;
      const imageItem = Array.from(data?.items ?? []).find((item) => isImageType(item.type));
      const imageFile = imageItem?.getAsFile();
      if (imageFile) return readAsImageDataUrl(imageFile, insertImage);
      // Owners that offer only the X text targets leave `types` empty, yet the text is there.
      const text = data?.getData("text/plain") ?? "";
      // This web view hands the paste event nothing at all when the clipboard holds an image,
      // while its asynchronous clipboard interface, allowed during the paste, reads it.
      if (text === "" && typeof navigator.clipboard?.read === "function") {
        void readClipboardDirectly().then(
          (content) =>
            typeof content === "string"
              ? pasteText(content)
              : readAsImageDataUrl(content, insertImage),
          () => undefined,
        );
        return;
      }
      pasteText(text);
    },
    [insertImage, pasteText],
  );
}
