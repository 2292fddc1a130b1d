import type { ReactNode } from "react";

export interface FloatingLayersProps {
  graphPreview?: ReactNode;
  popover?: ReactNode;
  noteMenu?: ReactNode;
  imageToolbar?: ReactNode;
  labelDialog?: ReactNode;
  linkDialog?: ReactNode;
  deleteDialog?: ReactNode;
}

/** The window-level layers in the order layers.ts gives; of two at one level the later wins. */
export function FloatingLayers(layers: FloatingLayersProps) {
  return (
    <>
      {layers.graphPreview}
      {layers.popover}
      {layers.noteMenu}
      {layers.imageToolbar}
      {layers.labelDialog}
      {layers.linkDialog}
      {layers.deleteDialog}
    </>
  );
}
