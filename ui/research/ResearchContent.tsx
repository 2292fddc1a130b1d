import { useEffect } from "react";
import { CaseDetails } from "./CaseDetails";
import { CitationGraphBlock } from "./CitationGraphBlock";
import { preloadNativeFetch } from "./nativeFetch";
import { SearchForm } from "./SearchForm";
import type { GraphView, ResearchView } from "./useResearch";

interface ResearchContentProps {
  research: ResearchView;
  graph: GraphView;
}

/** The research panel below its header: the search field, the case and its citation graph. */
export function ResearchContent({ research, graph }: ResearchContentProps) {
  // A panel on show is about to be searched: its HTTP module loads meanwhile.
  useEffect(preloadNativeFetch, []);
  return (
    <>
      <SearchForm
        searchQuery={research.searchQuery}
        setSearchQuery={research.setSearchQuery}
        submitSearch={research.submitSearch}
      />
      <div className="scroll-area min-h-0 flex-1 overflow-y-auto px-3.5 pb-5">
        <div className="space-y-4">
          <CaseDetails
            caseRecord={research.caseRecord}
            caseSource={research.caseSource}
            caseLoading={research.caseLoading}
            caseError={research.caseError}
            fullTextOpen={research.fullTextOpen}
            toggleFullText={research.toggleFullText}
            lookupCase={research.lookupCase}
            openExternal={research.openExternal}
          />
          <CitationGraphBlock view={graph} />
        </div>
      </div>
    </>
  );
}
