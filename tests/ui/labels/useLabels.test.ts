import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from "vitest";
import { useLabels } from "../../../ui/labels/useLabels";
import { usePopover } from "../../../ui/notes/usePopover";
import { selectionInside } from "../../../ui/notes/selection";
import { defaultWorkspace } from "../../../ui/workspace/record";
import { useWorkspace } from "../../../ui/workspace/useWorkspace";
import { installWorkspaceShell, removeFakeShell } from "../workspaceShell";
import { settle } from "../mountWorkspace";

const ratio = { id: "lbl-ratio", name: "Ratio", color: "#123456" };

function editorWith(html: string) {
  const element = document.createElement("div");
  element.innerHTML = html;
  document.body.replaceChildren(element);
  return {
    element,
    saveNoteBody: vi.fn(),
    currentSelection: () => selectionInside(element),
  };
}

function select(node: Node, start: number, end: number) {
  const range = document.createRange();
  range.setStart(node, start);
  range.setEnd(node, end);
  getSelection()!.removeAllRanges();
  getSelection()!.addRange(range);
}

async function mountLabels(html: string) {
  installWorkspaceShell(async () => ({ ...defaultWorkspace(), customLabels: [ratio, null] }));
  const editor = editorWith(html);
  const hook = renderHook(() => {
    const workspaceView = useWorkspace();
    const popover = usePopover();
    return { workspaceView, popover, labels: useLabels(workspaceView, editor, popover) };
  });
  await settle();
  return { editor, result: hook.result };
}

describe("labels hook", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));
  afterEach(() => {
    vi.useRealTimers();
    removeFakeShell();
    vi.restoreAllMocks();
  });

  it("applies a built-in label to a selection and opens the dialog without one", async () => {
    const { editor, result } = await mountLabels("<p>alpha beta</p>");
    const text = editor.element.querySelector("p")!.firstChild!;
    const rule = result.current.labels.effectiveBuiltinLabels[0];
    select(text, 0, 5);
    act(() => result.current.labels.pressLabel(rule, "builtin"));
    expect(editor.element.innerHTML).toMatch(
      /^<p><span class="inline-tag-custom" contenteditable="false" data-label-type="builtin" data-builtin-label="rule" data-label-name="Rule" title="Label: Rule" style="[^"]+">alpha<\/span> beta<\/p>$/,
    );
    expect(editor.saveNoteBody).toHaveBeenCalledTimes(1);
    expect(getSelection()!.isCollapsed).toBe(true);
    expect(result.current.labels.dialog.labelDialogOpen).toBe(false);

    act(() => result.current.labels.pressLabel(rule, "builtin"));
    expect(result.current.labels.dialog).toMatchObject({
      labelDialogOpen: true,
      editedLabelKey: "builtin:rule",
      labelNameField: "Rule",
      labelColorField: "#1e6b1e",
    });
    expect(editor.saveNoteBody).toHaveBeenCalledTimes(1);
  });

  it("falls back to escaped markup through the editing command when wrapping fails", async () => {
    const { editor, result } = await mountLabels("<p>a &lt;b&gt; c</p>");
    const insert = vi.fn();
    const execCommand = document.execCommand;
    document.execCommand = insert;
    onTestFinished(() => {
      document.execCommand = execCommand;
    });
    vi.spyOn(Range.prototype, "extractContents").mockImplementation(() => {
      throw new DOMException("refused", "HierarchyRequestError");
    });
    select(editor.element.querySelector("p")!.firstChild!, 2, 5);
    act(() =>
      result.current.labels.pressLabel(
        { id: "lbl-q", name: 'Say "<x>"', color: "#000000" },
        "custom",
      ),
    );
    expect(insert).toHaveBeenCalledWith(
      "insertHTML",
      false,
      '<span class="inline-tag-custom" contenteditable="false" data-label-type="custom" data-custom-label="lbl-q" data-custom-label-name="Say &quot;&lt;x&gt;&quot;" title="Label: Say &quot;&lt;x&gt;&quot;" style="background:rgba(0,0,0,0.14);color:#111;font-weight:500;border-radius:4px;padding:0 4px;box-decoration-break:clone;-webkit-box-decoration-break:clone;">&lt;b&gt;</span>\u00a0',
    );
    expect(editor.saveNoteBody).toHaveBeenCalledTimes(1);
  });

  it("relabels the popover's span, ticking its label first, and saves the body once", async () => {
    const { editor, result } = await mountLabels(
      '<p><span class="inline-tag fact">x</span> <span class="inline-tag-custom">y</span></p>',
    );
    const [older, unknown] = editor.element.querySelectorAll("span");
    act(() => result.current.labels.onLabelSpanClick(older, 10, 10));
    expect(result.current.popover.activeLabelKey).toBe("fact");
    act(() => result.current.labels.changeSpanLabel(null, result.current.labels.customLabels[0]));
    expect(older.className).toBe("inline-tag-custom");
    expect(older.dataset.customLabel).toBe("lbl-ratio");
    expect(result.current.popover.popover).toBeNull();
    expect(editor.saveNoteBody).toHaveBeenCalledTimes(1);

    act(() => result.current.labels.onLabelSpanClick(unknown, 10, 10));
    expect(result.current.popover.activeLabelKey).toBe("custom:unknown");
    act(() => result.current.labels.removeSpanLabel());
    expect(editor.element.innerHTML).toMatch(
      /^<p><span class="inline-tag-custom"[^>]*>x<\/span> y<\/p>$/,
    );
    expect(editor.saveNoteBody).toHaveBeenCalledTimes(2);
  });

  it("saves a new label from trimmed fields, refuses a blank name, and deletes the active one", async () => {
    const { result } = await mountLabels("<p></p>");
    const labels = () => result.current.labels;
    act(() => labels().openNewLabelDialog());
    act(() => labels().dialog.setLabelNameField("   "));
    act(() => labels().dialog.saveLabel());
    expect(labels().dialog.labelDialogOpen).toBe(true);
    act(() => {
      labels().dialog.setLabelNameField("  Ratio  ");
      labels().dialog.setLabelColorField("");
    });
    act(() => labels().dialog.saveLabel());
    expect(labels().dialog.labelDialogOpen).toBe(false);
    const added = labels().customLabels[1];
    expect(added).toMatchObject({ name: "Ratio", color: "#4a7af5" });
    expect(added.id).toMatch(/^lbl-/);

    act(() => result.current.popover.setActiveLabelKey(`custom:${ratio.id}`));
    act(() => labels().dialog.deleteLabel(`custom:${ratio.id}`));
    expect(result.current.popover.activeLabelKey).toBeNull();
    expect(result.current.workspaceView.workspace?.customLabels).toEqual([null, added]);
  });
});
