/** The pink box in which a failed lookup's message is shown. */
export const errorBoxClasses =
  "rounded-lg border border-rose-200 bg-rose-50 px-3 py-2 text-[12px] text-rose-900";
