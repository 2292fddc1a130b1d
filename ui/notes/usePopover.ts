// The one floating menu on a label span or a link, shared by the notes and the labels.
import { useCallback, useRef, useState, type MutableRefObject } from "react";
import { popoverPlace, type Place, type PopoverKind } from "./placement";
import { useDismiss } from "./useDismiss";
import { useStableRecord } from "../common/useStableRecord";

export interface PopoverState extends Place {
  type: PopoverKind;
}

export interface PopoverView {
  popover: PopoverState | null;
  /** The span or link the popover acts on; a reference, not state. */
  popoverAnchor: MutableRefObject<HTMLElement | null>;
  /** The label key of the anchor while a label popover is open. */
  activeLabelKey: string | null;
  /** The drawn box, for the closing rule. */
  popoverBox: MutableRefObject<HTMLDivElement | null>;
  /** `labelKey` is the anchor's label key, for the label kind. */
  openPopover(
    type: PopoverKind,
    anchor: HTMLElement | null,
    x: number,
    y: number,
    labelKey?: string | null,
  ): void;
  closePopover(): void;
  setActiveLabelKey(key: string | null): void;
}

export function usePopover(): PopoverView {
  const [popover, setPopover] = useState<PopoverState | null>(null);
  const [activeLabelKey, setActiveLabelKey] = useState<string | null>(null);
  const popoverAnchor = useRef<HTMLElement | null>(null);
  const popoverBox = useRef<HTMLDivElement | null>(null);

  const openPopover = useCallback(
    (
      type: PopoverKind,
      anchor: HTMLElement | null,
      x: number,
      y: number,
      labelKey?: string | null,
    ) => {
      if (!anchor) return;
      popoverAnchor.current = anchor;
      const place = popoverPlace(
        type,
        { x, y },
        { width: window.innerWidth, height: window.innerHeight },
      );
      setActiveLabelKey(type === "label" && labelKey ? labelKey : null);
      setPopover({ type, ...place });
    },
    [],
  );

  const closePopover = useCallback(() => {
    popoverAnchor.current = null;
    setActiveLabelKey(null);
    setPopover(null);
  }, []);

  useDismiss(popover !== null, {
    isInside: (target) =>
      Boolean(popoverBox.current?.contains(target) || popoverAnchor.current?.contains(target)),
    onDismiss: closePopover,
    closeOnResize: true,
  });

  return useStableRecord({
    popover,
    popoverAnchor,
    activeLabelKey,
    popoverBox,
    openPopover,
    closePopover,
    setActiveLabelKey,
  });
}
