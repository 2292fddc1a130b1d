// View state of the research panel: shown or hidden, its width and the drag of its resize handle.
import { useCallback, useEffect, useState, type MouseEvent as ReactMouseEvent } from "react";
import { usePanelResize } from "../common/usePanelResize";
import { useStableRecord } from "../common/useStableRecord";
import { useWindowWidth } from "./useWindowWidth";
import {
  initialResearchPanelWidth,
  isResearchPanelShortcut,
  researchPanelWidthAt,
  researchPanelWidthWithin,
} from "./researchPanelGeometry";

export interface ResearchPanelView {
  researchPanelOpen: boolean;
  /** The dragged width, kept inside the bounds of the window's present width. */
  researchPanelWidth: number;
  researchPanelResizing: boolean;
  /** The window's inner width, which the panels' bounds follow. */
  windowWidth: number;
  toggleResearchPanel(): void;
  hideResearchPanel(): void;
  startResearchPanelResize(event: ReactMouseEvent): void;
}

const widthAtPointer = (pointerX: number) => researchPanelWidthAt(window.innerWidth, pointerX);

export function useResearchPanel(): ResearchPanelView {
  const [researchPanelOpen, setResearchPanelOpen] = useState(true);
  const resize = usePanelResize(initialResearchPanelWidth, widthAtPointer);
  const windowWidth = useWindowWidth();

  const toggleResearchPanel = useCallback(() => setResearchPanelOpen((open) => !open), []);
  const hideResearchPanel = useCallback(() => setResearchPanelOpen(false), []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isResearchPanelShortcut(event)) return;
      event.preventDefault();
      toggleResearchPanel();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [toggleResearchPanel]);

  return useStableRecord({
    researchPanelOpen,
    researchPanelWidth: researchPanelWidthWithin(windowWidth, resize.width),
    researchPanelResizing: resize.resizing,
    windowWidth,
    toggleResearchPanel,
    hideResearchPanel,
    startResearchPanelResize: resize.startResize,
  });
}
