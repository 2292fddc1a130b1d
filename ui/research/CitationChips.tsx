import type { CitationRef } from "./caseRecord";
import { chipText } from "./chipText";

interface CitationChipsProps {
  citations: CitationRef[];
  /** Labels longer than this show their start and "…". */
  longest: number;
  chipClassName: string;
  emptyClassName: string;
  onChip(citation: CitationRef): void;
}

/** One button per citation, or "None listed". */
export function CitationChips(props: CitationChipsProps) {
  const { citations, longest, chipClassName, emptyClassName, onChip } = props;
  return (
    <div className="flex flex-wrap gap-1">
      {citations.length === 0 ? (
        <span className={emptyClassName}>None listed</span>
      ) : (
        citations.map((citation) => (
          <button
            key={citation.id}
            type="button"
            onClick={() => onChip(citation)}
            className={chipClassName}
          >
            {chipText(citation.label, longest)}
          </button>
        ))
      )}
    </div>
  );
}
