// The widths of the two side panels. Each drag is bounded by the window and by the other panel's
// present width; the research panel also leaves a shown PDF panel its narrowest width, and the PDF
// panel gives way to the research panel. A dragged width brought inside a narrower bound is kept
// for when there is room again.
import type { MouseEvent as ReactMouseEvent } from "react";
import { usePanelResize } from "../common/usePanelResize";
import { useStableRecord } from "../common/useStableRecord";
import { useWindowWidth } from "./useWindowWidth";
import {
  initialSidePdfWidth,
  minSidePdfWidth,
  sidePdfWidthAt,
  sidePdfWidthWithin,
} from "../documents/sidePdfGeometry";
import {
  initialResearchPanelWidth,
  researchPanelWidthAt,
  researchPanelWidthWithin,
} from "./researchPanelGeometry";

export interface PanelWidths {
  researchPanelWidth: number;
  researchPanelResizing: boolean;
  startResearchPanelResize(event: ReactMouseEvent): void;
  sidePdfWidth: number;
  sidePdfResizing: boolean;
  startSidePdfResize(event: ReactMouseEvent): void;
}

export function usePanelWidths(researchPanelOpen: boolean, sidePdfShown: boolean): PanelWidths {
  const windowWidth = useWindowWidth();
  // The drags read the widths this render works out below.
  const research = usePanelResize(initialResearchPanelWidth, (pointerX) =>
    researchPanelWidthAt(window.innerWidth, pointerX, sidePdfShown ? sidePdfWidth : null),
  );
  const sidePdf = usePanelResize(initialSidePdfWidth, (pointerX) =>
    sidePdfWidthAt(window.innerWidth, pointerX, researchPanelOpen ? researchPanelWidth : null),
  );
  const researchPanelWidth = researchPanelWidthWithin(
    windowWidth,
    research.width,
    sidePdfShown ? minSidePdfWidth : null,
  );
  const sidePdfWidth = sidePdfWidthWithin(
    windowWidth,
    researchPanelOpen ? researchPanelWidth : null,
    sidePdf.width,
  );
  return useStableRecord({
    researchPanelWidth,
    researchPanelResizing: research.resizing,
    startResearchPanelResize: research.startResize,
    sidePdfWidth,
    sidePdfResizing: sidePdf.resizing,
    startSidePdfResize: sidePdf.startResize,
  });
}
