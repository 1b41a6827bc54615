/** @file yapf_base.h The search core of the class-template pathfinders: a best-first search over the nodes its policies make. */
#ifndef PATHFIND_YAPF_YAPF_BASE_H
#define PATHFIND_YAPF_YAPF_BASE_H

#include "core/settings.h"
#include "pathfind/yapf/nodelist.h"

#include <algorithm>
#include <climits>

struct Vehicle;

/** Adds two costs without wrapping: a path too dear to count stays the dearest. */
inline int32 YapfAddCost(int32 a, int32 b)
{
	int64 sum = (int64)a + b;
	if (sum > INT32_MAX) return INT32_MAX;
	if (sum < INT32_MIN) return INT32_MIN;
	return (int32)sum;
}

/**
 * The search. Types::Tpf is the whole pathfinder, derived from this and from its cost, cache, origin and destination
 * policies; it supplies:
 * - PfSetStartupNodes(): plants the origins through CreateNewNode and AddStartupNode;
 * - PfFollowNode(node): expands a node, handing each child to AddNewNode;
 * - PfNodeCacheFetch(node): gives a new node its segment; false when no segment can be had (the search then ends);
 * - PfCalcCost(node) and PfCalcEstimate(node): false drops the node;
 * - PfDetectDestination(node): whether the node's segment reaches the destination.
 */
template <class Types> class CYapfBaseT {
  public:
	using Tpf = typename Types::Tpf;
	using NodeList = typename Types::NodeList;
	using Node = typename NodeList::Titem;
	using Key = typename Node::Key;

	NodeList m_nodes;
	Node *m_goal_node = nullptr;
	Node *m_fallback_node = nullptr;
	const YapfConfig *m_config;
	int32 m_node_limit;
	const Vehicle *m_vehicle = nullptr;
	/** A capacity ran out (open queue, node store, segment storage): the search ended as at its node limit. */
	bool m_out_of_space = false;
	/** Nodes evaluated by AddNewNode (for tests and benchmarks). */
	int32 m_stats_cost_calcs = 0;

	CYapfBaseT() : m_config(&_patch_settings.yapf), m_node_limit((int32)_patch_settings.yapf.max_search_nodes) {}

	Tpf &Yapf() { return *static_cast<Tpf *>(this); }

	/** Runs the whole search; true when a destination node exists afterwards. */
	bool RunSearch(const Vehicle *v)
	{
		m_vehicle = v;
		Yapf().PfSetStartupNodes();
		for (;;) {
			Node *n = m_nodes.PeekBestOpen();
			if (n == nullptr) break;
			/* Equal costs go on: an open node as good as the goal may still reach it first in path order. */
			if (m_goal_node != nullptr && m_goal_node->m_path_cost < n->m_estimate) break;
			Yapf().PfFollowNode(*n);
			if (m_out_of_space || (m_node_limit != 0 && m_nodes.ClosedTotal() >= m_node_limit)) {
				/* A found goal stays; without one the best guess stands in for it. */
				if (m_goal_node == nullptr) m_goal_node = m_fallback_node;
				break;
			}
			m_nodes.InsertClosedNode(m_nodes.TakeOpenNode(n->GetKey()));
		}
		return m_goal_node != nullptr;
	}

	/** A node to fill in, or null (and the search ends) when the node store is full. */
	Node *CreateNewNode()
	{
		if (!m_nodes.CanReserve()) {
			m_out_of_space = true;
			return nullptr;
		}
		return &m_nodes.ReserveNode();
	}

	/** Files an origin: an origin is neither costed nor goal-tested, and a second origin with the same key is dropped. */
	void AddStartupNode(Node &n)
	{
		if (m_nodes.LookUpOpen(n.GetKey()) != nullptr) return;
		if (!m_nodes.CanInsertOpen()) {
			m_out_of_space = true;
			return;
		}
		m_nodes.InsertOpenNode(n);
	}

	/** Evaluates a filled-in node and files it: the goal, an open node, or dropped (it stays the spare). */
	void AddNewNode(Node &n)
	{
		if (m_out_of_space) return;
		if (!Yapf().PfNodeCacheFetch(n)) {
			m_out_of_space = true;
			return;
		}
		m_stats_cost_calcs++;
		if (!Yapf().PfCalcCost(n)) return;
		if (!Yapf().PfCalcEstimate(n)) return;
		if (Yapf().PfDetectDestination(n)) {
			if (m_goal_node == nullptr || n.m_estimate < m_goal_node->m_estimate) {
				m_goal_node = &n;
				m_nodes.KeepNode(n);
			}
			return;
		}

		Node *kept = nullptr;
		if (Node *open = m_nodes.LookUpOpen(n.GetKey()); open != nullptr) {
			if (n.m_estimate < open->m_estimate) {
				m_nodes.TakeOpenNode(n.GetKey());
				*open = n;
				open->SetHashNext(nullptr);
				m_nodes.InsertOpenNode(*open);
				kept = open;
			}
		} else if (Node *closed = m_nodes.LookUpClosed(n.GetKey()); closed != nullptr) {
			/* A closed node reached more cheaply cannot happen with costs that never go down; keep the closed one. */
		} else if (!m_nodes.CanInsertOpen()) {
			m_out_of_space = true;
		} else {
			m_nodes.InsertOpenNode(n);
			kept = &n;
		}

		/* The best guess is recorded only on a node that stays: a dropped node's storage is reused at once. */
		if (kept != nullptr && m_node_limit > 0) {
			if (m_fallback_node == nullptr ||
			    m_fallback_node->m_estimate - m_fallback_node->m_path_cost > kept->m_estimate - kept->m_path_cost) {
				m_fallback_node = kept;
			}
		}
	}
};

#endif /* PATHFIND_YAPF_YAPF_BASE_H */
