import type { ImagesView } from "./useImages";

const moveButton = "rounded px-2 py-1 text-[10px] font-medium text-[#333] hover:bg-[#f3f3f2]";

export function ImageToolbar({ images }: { images: ImagesView }) {
  const selected = images.selectedImage;
  if (!selected) return null;
  return (
    <div
      ref={images.imageToolbar}
      className="fixed z-[126] flex items-center gap-1 rounded-lg border border-[var(--tv-border)] bg-white p-1 shadow-lg"
      style={{ left: selected.left, top: selected.top }}
    >
      <button
        type="button"
        title="Move image up"
        onClick={() => images.moveImage("up")}
        className={moveButton}
      >
        Up
      </button>
      <button
        type="button"
        title="Move image down"
        onClick={() => images.moveImage("down")}
        className={moveButton}
      >
        Down
      </button>
      <button
        type="button"
        title="Delete image"
        onClick={images.deleteImage}
        className="rounded px-2 py-1 text-[10px] font-medium text-rose-700 hover:bg-rose-50"
      >
        Delete
      </button>
    </div>
  );
}
