import { memo } from "react";
import { citationToken } from "./citationGraph";
import { CitationGraphCanvas } from "./CitationGraphCanvas";
import { normaliseCitations } from "./citations";
import type { GraphView } from "./useResearch";

/** "Citation graph": the ring of the EUR-Lex case on display, a quick-pick list and a hint. */
export const CitationGraphBlock = memo(function CitationGraphBlock({ view }: { view: GraphView }) {
  const { caseRecord, caseSource, layout } = view;
  const drawn = caseRecord !== null && caseSource === "eurlex";
  const citations = drawn ? normaliseCitations(caseRecord) : [];
  return (
    <div className="border-t border-[var(--tv-border)] pt-4">
      <div className="mb-2 flex flex-wrap items-center justify-between gap-2">
        <div className="text-[11px] font-semibold text-[#1a1a1a]">Citation graph</div>
        {drawn && layout.nodes.length > 1 && (
          <button
            type="button"
            onClick={view.fitGraph}
            className="rounded-md border border-[var(--tv-border)] bg-white px-2.5 py-1 text-[11px] font-medium text-[#444] hover:bg-[#eaeae8]"
          >
            Fit view
          </button>
        )}
      </div>
      {!drawn ? (
        <p className="text-[12px] text-[#6b6b6b]">
          Load a EUR-Lex case to see its citation network.
        </p>
      ) : (
        <>
          <div className="h-[420px] overflow-hidden rounded-[10px] border border-[var(--tv-border)] bg-[var(--tv-surface)]">
            <CitationGraphCanvas view={view} />
          </div>
          {citations.length > 0 && (
            <div className="mt-3">
              <div className="mb-1 text-[11px] font-semibold text-[#1a1a1a]">
                Citations (quick pick)
              </div>
              <div className="max-h-40 space-y-1 overflow-y-auto rounded-lg border border-[var(--tv-border)] bg-white p-2">
                {citations.map((citation) => (
                  <button
                    key={citation.id}
                    type="button"
                    onClick={() => {
                      const token = citationToken(citation);
                      if (token !== "") view.previewCase({ id: citation.label, token });
                    }}
                    className="flex w-full items-center justify-between gap-2 rounded-md border border-transparent px-2 py-1.5 text-left text-[12px] hover:border-[var(--tv-border)] hover:bg-[#f5f5f4]"
                  >
                    <span className="min-w-0 flex-1 truncate font-mono text-[11px] text-[#333]">
                      {citation.label}
                    </span>
                    <span className="shrink-0 text-[10px] font-medium text-[#4a7af5]">Open</span>
                  </button>
                ))}
              </div>
            </div>
          )}
          <p className="mt-2 text-[11px] text-[#9a9a9a]">
            Nodes are spaced on a ring (dense cases). Click a node, use{" "}
            <span className="font-medium text-[#555]">Fit view</span>, or pick from the list —
            center = current CELEX.
          </p>
        </>
      )}
    </div>
  );
});
