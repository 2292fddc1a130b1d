import { memo } from "react";

interface SearchFormProps {
  searchQuery: string;
  setSearchQuery(text: string): void;
  submitSearch(event: { preventDefault(): void }): void;
}

/** One field; Enter looks its text up. */
export const SearchForm = memo(function SearchForm({
  searchQuery,
  setSearchQuery,
  submitSearch,
}: SearchFormProps) {
  return (
    <form className="m-3" onSubmit={submitSearch}>
      <input
        type="text"
        value={searchQuery}
        onChange={(event) => setSearchQuery(event.target.value)}
        placeholder="Search EUR-Lex / ECLI…"
        className="w-full cursor-text rounded-lg border border-[var(--tv-border)] bg-[var(--tv-surface)] px-3.5 py-2 text-[12px] text-[#1a1a1a] outline-none placeholder:text-[#9a9a9a]"
      />
    </form>
  );
});
