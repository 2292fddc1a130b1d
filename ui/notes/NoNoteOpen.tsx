import type { ReactNode } from "react";

/**
 * The centre column while there is no note, with `notice` above its text; clipped, as its centred
 * content spills both ways.
 */
export function NoNoteOpen({ onCreate, notice }: { onCreate(): void; notice?: ReactNode }) {
  return (
    <section className="flex min-h-0 min-w-0 flex-1 flex-col items-center justify-center bg-white px-7 pb-10 pt-12 overflow-clip">
      {notice}
      <p className="mb-3 max-w-sm text-center text-[14px] leading-relaxed text-[#444]">
        No note open. Create one to start writing, or use the research panel to look up cases.
      </p>
      <button
        type="button"
        onClick={onCreate}
        className="rounded-lg border border-[#4a7af5] bg-white px-4 py-2.5 text-[13px] font-medium text-[#4a7af5] hover:bg-[rgba(74,122,245,0.06)]"
      >
        Create a note
      </button>
    </section>
  );
}
