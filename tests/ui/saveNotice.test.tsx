import { cleanup, render } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { SaveNotice } from "../../ui/app/SaveNotice";
import { jsonParts } from "../../ui/workspace/jsonParts";
import { closeQuestion, saveFailureReason, unsavedNotice } from "../../ui/workspace/saveMessages";

afterEach(cleanup);

it.each([
  [
    "No space left on device (os error 28)",
    "Changes are not saved: No space left on device (os error 28). Trying again…",
  ],
  ["Read-only file system.", "Changes are not saved: Read-only file system. Trying again…"],
  ["  ", "Changes are not saved. Trying again…"],
])("the notice for %j", (reason, notice) => {
  expect(unsavedNotice(reason)).toBe(notice);
});

it("the close question names the reason", () => {
  expect(closeQuestion("Permission denied (os error 13)")).toBe(
    "The latest changes could not be saved: Permission denied (os error 13).",
  );
});

it("shows a reason holding markup as text, and nothing while saves succeed", () => {
  const reason = `<img src=x onerror="window.hit = 1"><b>${"long ".repeat(2000)}</b>`;
  const { container, rerender } = render(<SaveNotice failure={reason} />);
  expect(container.querySelector("img, b")).toBeNull();
  expect(container.textContent).toBe(unsavedNotice(reason));
  rerender(<SaveNotice failure={undefined} />);
  expect(container.innerHTML).toBe("");
});

it("a state the page cannot write says so; the shell's texts pass as they are", async () => {
  let deep: unknown = "leaf";
  for (let level = 0; level < 100_000; level += 1) deep = [deep];
  const written = async () => {
    for await (const part of jsonParts({ notes: deep })) void part;
  };
  const failure = await written().then(() => undefined, saveFailureReason);
  expect(failure).toBe("The workspace is nested too deeply or too large to save.");
  expect(saveFailureReason("No space left on device (os error 28)")).toBe(
    "No space left on device (os error 28)",
  );
});
