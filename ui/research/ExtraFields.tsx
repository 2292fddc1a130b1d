import type { CaseRecord, ExtraField } from "./caseRecord";
import { buildExtraFields } from "./extraFields";

function FieldBody({ field }: { field: ExtraField }) {
  switch (field.kind) {
    case "categoryList":
      return (
        <div className="space-y-1">
          {field.items.length === 0 ? (
            <div className="text-[11px] text-[#777]">—</div>
          ) : (
            field.items.map((item, index) => (
              <div
                key={index}
                className="rounded-md border border-[#e5e5e5] bg-[#fafafa] px-2 py-1.5 text-[12px] text-[#333]"
              >
                <span className="font-semibold">{item.category || "Item"}:</span>{" "}
                {item.value || "—"}
              </div>
            ))
          )}
        </div>
      );
    case "simpleList":
      return (
        <div className="flex flex-wrap gap-1">
          {field.items.map((item, index) => (
            <span
              key={index}
              className="rounded-full border border-[#e2e2e2] bg-[#f8f8f8] px-2 py-0.5 text-[11px] text-[#333]"
            >
              {item}
            </span>
          ))}
        </div>
      );
    case "text":
      return (
        <div className="text-[12px] leading-relaxed text-[#333] whitespace-pre-wrap">
          {field.text}
        </div>
      );
    case "json":
      return (
        <pre className="max-h-[160px] overflow-auto rounded-md border border-[#ececec] bg-[#fafafa] p-2 text-[10px] text-[#4b4b4b]">
          {field.text}
        </pre>
      );
  }
}

/** The record's further members; nothing when it has none. */
export function ExtraFields({ caseRecord }: { caseRecord: CaseRecord }) {
  const fields = buildExtraFields(caseRecord);
  if (fields.length === 0) return null;
  return (
    <div className="border-t border-[var(--tv-border)] pt-3">
      <div className="mb-2 text-[11px] font-semibold">Extra endpoint fields</div>
      <div className="space-y-2">
        {fields.map((field) => (
          <div key={field.key} className="rounded-lg border border-[var(--tv-border)] bg-white p-2">
            <div className="mb-1 text-[10px] font-semibold uppercase tracking-[0.06em] text-[#666]">
              {field.label}
            </div>
            <FieldBody field={field} />
          </div>
        ))}
      </div>
    </div>
  );
}
